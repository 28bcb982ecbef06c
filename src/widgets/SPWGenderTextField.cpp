#include "widgets/SPWGenderTextField.h"

#include "platform/ui/ActionSheet.h"

#include <QPointer>

SPWGenderTextField::SPWGenderTextField(QWidget* parent)
    : TextField(parent) {
    initViews();
}

void SPWGenderTextField::initViews() {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setDelegate(this);
    setText(QStringLiteral("男"));
}

void SPWGenderTextField::setGender(const std::optional<QString>& gender) {
    m_gender = gender;
    setText(gender == QStringLiteral("2") ? QStringLiteral("女") : QStringLiteral("男"));
}

bool SPWGenderTextField::shouldBeginEditing(TextField*) {
    // Whatever field was editing gives up its keyboard; this one never takes it.
    TextField::resignFirstResponder();
    showGenderSelection();
    return false;
}

void SPWGenderTextField::showGenderSelection() {
    auto* sheet = new ActionSheet(QStringLiteral("选择性别"), QStringLiteral("取消"), QString(),
                                  {QStringLiteral("男"), QStringLiteral("女")});
    const int cancelIndex = sheet->cancelButtonIndex();
    // The sheet may outlive the field (the form closes under it): then a pick does nothing.
    QPointer<SPWGenderTextField> field(this);
    sheet->setCallback([field, cancelIndex](int index) {
        if (!field || index == cancelIndex || index < 0 || index > 1)
            return;
        field->setGender(index == 0 ? QStringLiteral("1") : QStringLiteral("2"));
    });
    sheet->show();
}
