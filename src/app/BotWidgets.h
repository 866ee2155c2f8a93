/*
 * Ties each widget value to its path and its stray flag through an array indexed by the enum value
 * itself. Lookup is a plain index with no search, which is right only while the rows stand in enum
 * order. A compile-time walk over the table enforces that and stops the build otherwise, so a new
 * widget goes into the enum and the table at the same position.
 */
#pragma once
// Every widget the autoplay bot looks at or touches, in one table: its path in scene data (the
// level's scene first, then the persistent one) and whether a careless player may press it out
// of turn. Stray presses never include QUIT, a mode card or PLAY AGAIN: those end the run or
// change what the campaign plays next, which no goal survives.
#include <array>
#include <cstddef>
#include <string_view>

namespace fd {

// The values double as row numbers of kWidgets, so they start at 0 and run without gaps. Inserting
// one in the middle shifts every later value, and the table has to gain its row at the same place.
enum class Widget {
    // An ad card over any scene.
    AdCard,
    AdClose,
    // The main menu.
    MenuStart,
    MenuRateUs,
    MenuMoreGames,
    MenuMusic,
    RatePanel,
    RateStar,
    RateButton,
    RateFeedback,
    RateClose,
    FeedbackDialogue,
    FeedbackOk,
    MoreGamesPanel,
    MoreGamesOk,
    // From here to MenuLoading the paths lie under /Levels Canvas; those from MenuStart to
    // MoreGamesOk lie under /Main Canvas.
    LevelsBack,
    ModeList,
    ObjectivePanel,
    Play,
    PlayAgain,
    MenuLoading,
    // The yard.
    YardLoading,
    Instruction,
    InstructionOk,
    PesticidePanel,
    PesticideBuy,
    Joystick,
    YardPauseButton,
    YardPausePanel,
    YardResume,
    // Marked as a stray press, like YardMainMenu below, while Restart and PauseMainMenu of the
    // gameplay scene's pause panel are not.
    YardTryAgain,
    YardMainMenu,
    // This one and the three shop markers lie outside /UI, where the other yard entries are.
    Farmer,
    ShopMarker0,
    ShopMarker1,
    ShopMarker2,
    // The gameplay scene.
    Controls,
    SteerLeft,
    SteerRight,
    Accelerator,
    Brake,
    Reverse,
    EngineSwitch,
    // A child of EngineSwitch in the scene data. The switch may be pressed out of turn, this child
    // may not.
    EngineOn,
    PauseButton,
    Paint,
    PaintGreen,
    PaintRed,
    ResetVehicle,
    // From here on the paths lie under /Panels; those from Controls to ResetVehicle lie under
    // /HUD.
    FieldPanel,
    FieldOk,
    PausePanel,
    Resume,
    Restart,
    PauseMainMenu,
    ObjectiveCompleted,
    NextLevel,
    LevelDoneMainMenu,
    ModeCompleted,
    NextMission,
    ModeDoneMainMenu,
    DoubleReward,
    FarmLoading,
    // Not a widget but the length of the table, 63 rows, so it stays last.
    Count
};

// Lookup does not need the id; it is there so that the order check can compare each row with its
// index. The path is only a view, so it has to point at text that outlives the table, as the
// string literals do.
struct WidgetInfo {
    Widget id;
    std::string_view path;
    bool stray;  // harmless to press out of turn
};

// Count fixes the size: a row too many does not compile, and a missing one leaves the last row
// zeroed. Without the FarmLoading row, for example, row 62 would have id 0 and an empty path, and
// the check below would fail.
inline constexpr std::array<WidgetInfo, static_cast<size_t>(Widget::Count)> kWidgets{{
    {Widget::AdCard, "/AdsCard", false},
    {Widget::AdClose, "/AdsCard/AdsCloseButton", false},

    {Widget::MenuStart, "/Main Canvas/Start", false},
    {Widget::MenuRateUs, "/Main Canvas/Rate Us", true},
    {Widget::MenuMoreGames, "/Main Canvas/More Games", true},
    {Widget::MenuMusic, "/Main Canvas/Music/Slider", true},
    {Widget::RatePanel, "/Main Canvas/Rate Us Panel", false},
    {Widget::RateStar, "/Main Canvas/Rate Us Panel/Window/Star 4", true},
    {Widget::RateButton, "/Main Canvas/Rate Us Panel/Window/Rate", true},
    {Widget::RateFeedback, "/Main Canvas/Rate Us Panel/Window/Feedback", true},
    {Widget::RateClose, "/Main Canvas/Rate Us Panel/Window/Close", false},
    {Widget::FeedbackDialogue, "/Main Canvas/Rate Us Panel/Feedback Dialogue", false},
    {Widget::FeedbackOk, "/Main Canvas/Rate Us Panel/Feedback Dialogue/OK", false},
    {Widget::MoreGamesPanel, "/Main Canvas/More Games Panel", false},
    {Widget::MoreGamesOk, "/Main Canvas/More Games Panel/Window/OK", false},
    {Widget::LevelsBack, "/Levels Canvas/Header/Close", true},
    {Widget::ModeList, "/Levels Canvas/Mode Selection/Mode List", false},
    {Widget::ObjectivePanel, "/Levels Canvas/Mode Selection/Objective Panel", false},
    {Widget::Play, "/Levels Canvas/Mode Selection/Play", false},
    {Widget::PlayAgain, "/Levels Canvas/Mode Selection/Play Again", false},
    {Widget::MenuLoading, "/Levels Canvas/Loading Panel", false},

    {Widget::YardLoading, "/UI/Loading Panel", false},
    {Widget::Instruction, "/UI/Instruction Panel", false},
    {Widget::InstructionOk, "/UI/Instruction Panel/Window/OK", false},
    {Widget::PesticidePanel, "/UI/Pesticide Panel", false},
    {Widget::PesticideBuy, "/UI/Pesticide Panel/Window/Buy", false},
    {Widget::Joystick, "/UI/Joystick", false},
    {Widget::YardPauseButton, "/UI/Pause Button", true},
    {Widget::YardPausePanel, "/UI/Pause Panel", false},
    {Widget::YardResume, "/UI/Pause Panel/Window/Resume", false},
    {Widget::YardTryAgain, "/UI/Pause Panel/Window/Try Again", true},
    {Widget::YardMainMenu, "/UI/Pause Panel/Window/Main Menu", true},
    {Widget::Farmer, "/Farmer", false},
    {Widget::ShopMarker0, "/Markers/Waypoint 0", false},
    {Widget::ShopMarker1, "/Markers/Waypoint 1", false},
    {Widget::ShopMarker2, "/Markers/Waypoint 2", false},

    {Widget::Controls, "/HUD/Controls", false},
    {Widget::SteerLeft, "/HUD/Controls/Left Button", true},
    {Widget::SteerRight, "/HUD/Controls/Right Button", true},
    {Widget::Accelerator, "/HUD/Controls/Accelerator", true},
    {Widget::Brake, "/HUD/Controls/Brake", true},
    {Widget::Reverse, "/HUD/Controls/Reverse", true},
    {Widget::EngineSwitch, "/HUD/Engine Switch", true},
    {Widget::EngineOn, "/HUD/Engine Switch/Switch On", false},
    {Widget::PauseButton, "/HUD/Pause Button", true},
    {Widget::Paint, "/HUD/Color Switch", true},
    {Widget::PaintGreen, "/HUD/Color Switch Panel/Green", true},
    {Widget::PaintRed, "/HUD/Color Switch Panel/Red", true},
    {Widget::ResetVehicle, "/HUD/Reset Vehicle", true},
    {Widget::FieldPanel, "/Panels/Field Panel", false},
    {Widget::FieldOk, "/Panels/Field Panel/OK", false},
    {Widget::PausePanel, "/Panels/Pause Panel", false},
    {Widget::Resume, "/Panels/Pause Panel/Resume", false},
    {Widget::Restart, "/Panels/Pause Panel/Restart", false},
    {Widget::PauseMainMenu, "/Panels/Pause Panel/Main Menu", false},
    {Widget::ObjectiveCompleted, "/Panels/Objective Completed", false},
    {Widget::NextLevel, "/Panels/Objective Completed/Next Level", false},
    {Widget::LevelDoneMainMenu, "/Panels/Objective Completed/Main Menu", true},
    {Widget::ModeCompleted, "/Panels/Mode Completed", false},
    {Widget::NextMission, "/Panels/Mode Completed/Next Mission", false},
    {Widget::ModeDoneMainMenu, "/Panels/Mode Completed/Main Menu", true},
    {Widget::DoubleReward, "/Panels/Reward Strip Holder/Reward Strip/Double Reward", false},
    {Widget::FarmLoading, "/Panels/Loading Panel", false},
}};

// Two swapped rows fail on the id: with rows 3 and 4 exchanged, index 3 holds id 4. The path test
// catches a row whose id is right but whose path was left blank.
constexpr bool widgetTableInOrder() {
    for (size_t i = 0; i < kWidgets.size(); ++i)
        if (static_cast<size_t>(kWidgets[i].id) != i || kWidgets[i].path.empty()) return false;
    return true;
}
static_assert(widgetTableInOrder(), "kWidgets lists every Widget once, in enum order");

// The argument must be a real widget: Count would index one past the last row, and nothing checks
// that at run time. The reference stays valid for the whole run.
constexpr const WidgetInfo& widgetInfo(Widget w) {
    return kWidgets[static_cast<size_t>(w)];
}

}  // namespace fd
