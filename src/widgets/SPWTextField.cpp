#include "widgets/SPWTextField.h"

#include "platform/ui/ImageLibrary.h"

SPWTextField::SPWTextField(QWidget* parent)
    : TextField(parent) {
    initViews();
}

QString SPWTextField::clearImageName() {
    // The hyphen is the full-width U+FF0D, as the image is named.
    return QStringLiteral("delete\uFF0Dcommon");
}

void SPWTextField::initViews() {
    setClearButtonMode(ClearButtonMode::WhileEditing);
    setClearButtonImage(ImageLibrary::pixmap(clearImageName()));
}
