/*
 * Checks once, on the first frame; a key added later leaves both as they are.
 */
#include "monetisation/RemoveBanner.h"

#include "platform/Engine.h"
#include "platform/ui/Image.h"

namespace fd {

void RemoveBanner::onFirstFrame() {
    bool show = !engine().prefs().hasKey(kPrefsKey);
    if (image) image->setEnabled(show);
    if (text) text->setEnabled(show);
}

}  // namespace fd
