#include "platform/TypeRegistry.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeOnShow.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"

namespace eng {

// The engine's own component types; the game registers its own on top.
void registerEngineTypes(TypeRegistry& types) {
    types.add<AudioSource>("AudioSource");
    types.add<Canvas>("Canvas");
    types.add<RectTransform>("RectTransform");
    types.add<Image>("Image");
    types.add<Text>("Text");
    types.add<Mask>("Mask");
    types.add<Button>("Button");
    types.add<PointerEvents>("PointerEvents");
    types.add<Slider>("Slider");
    types.add<ScrollRect>("ScrollRect");
    types.add<FadeOnShow>("FadeOnShow");
}

}  // namespace eng
