#include "widgets/SPWGenderTextField.h"

#include "platform/ui/Application.h"
#include "platform/ui/StringPickerSheet.h"
#include "platform/ui/Window.h"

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
    // Whatever field of the window was editing gives up its keyboard; this one never takes it.
    TextField::endEditing(Application::shared()->window());
    showGenderSelection();
    return false;
}

void SPWGenderTextField::showGenderSelection() {
    const QStringList rows{QStringLiteral("男"), QStringLiteral("女")};
    // Row 0 first, whatever the field shows: the choice is made afresh.
    auto* sheet = new StringPickerSheet(QStringLiteral("选择性别"), rows, 0, this);
    // The sheet may outlive the field (the form closes under it): then a pick does nothing.
    QPointer<SPWGenderTextField> field(this);
    sheet->setDoneHandler([field, rows](int row) {
        if (!field || row < 0 || row >= rows.size())
            return;
        field->setText(rows.at(row));
        field->setGender(row == 0 ? QStringLiteral("1") : QStringLiteral("2"));
    });
    sheet->show();
}
