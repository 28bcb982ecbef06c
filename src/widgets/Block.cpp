#include "widgets/Block.h"

#include "platform/ui/AlertView.h"

void callBlock(AlertView* alertView, SPWAlertBlock block) {
    alertView->setCallback([alertView, block = std::move(block)](int buttonIndex) {
        // The alert is still alive during its own callback; it deletes itself afterwards.
        if (block)
            block(alertView, buttonIndex);
    });
}
