#pragma once

#include "account/SPWSetupFormViewController.h"

#include <QColor>
#include <QString>

class BarButtonItem;
class Button;
class Label;
class SPWBlueButton;
class SPWFormCell;
class SPWTextField;

// The base of the two invitation-code entries (teacher's and parent's): the code row and its
// check button, the line that names the code's kindergarten, the confirm button and the footer
// with the chain's flag; each entry adds its own rows, texts and requests.
class SPWInviteCodeForm : public SPWSetupFormViewController {
    Q_OBJECT
public:
    SPWTextField* inviteCodeTextField() const;
    Button* authButton() const;
    Label* gardenNameLabel() const;
    SPWBlueButton* nextButton() const;
    BarButtonItem* rightBarButton() const;
    Label* ChangeFlagView() const;

    // The check button's and the confirm button's taps.
    virtual void authInviteCodeAction() = 0;
    virtual void nextStepAction() = 0;
    void ChangeIdentify();

    // The sections and rows the entry's state shows.
    int numberOfSections(TableView* tableView) final;
    int numberOfRows(TableView* tableView, int section) final;

    // TextFieldDelegate: a picker field ends the editing and opens its picker, never a keyboard.
    bool shouldBeginEditing(TextField* field) final;

    // A row of one line of text across the row.
    static SPWFormCell* makeLineRow(Label** line, const QColor& color, int pixelSize = 15);

protected:
    explicit SPWInviteCodeForm(QObject* parent = nullptr);

    // The entry's state: how many sections, and rows in a section, it shows now.
    virtual int sectionsShown() const = 0;
    virtual int rowsShown(int section) const = 0;
    // A tap on a field of a picker row: the entry opens that field's picker.
    virtual void pickerFieldTapped(TextField* field) = 0;

    // A row whose field opens a picker: the field with an arrow at the row's end.
    SPWFormCell* makePickerRow(const QString& title, const QString& placeholder,
                               SPWTextField** field);
    // A section of the code row: the field, and the check button at its end.
    void addCodeSection(const QString& placeholder);
    // The line that names the kindergarten of a checked code.
    void addGardenNameRow(int section);
    // The confirm button in a section of its own.
    void addNextButton(const QString& title);
    // The footer under the form: an optional hint (answered; nullptr without one), then the
    // chain's flag and the change-identity panel, both hidden outside the chain.
    Label* addFooter(const QString& tips, const QString& changeFlag);
    // The code and its check stay open until a code is verified.
    void showCode(bool editable, const QString& gardenName);
    // Shows the chain's flag too.
    bool showChainControls() override;

    QPointer<SPWTextField> m_inviteCodeTextField;
    QPointer<SPWBlueButton> m_nextButton;

private:
    QList<QPointer<TextField>> m_pickerFields;
    QPointer<Button> m_authButton;
    QPointer<Label> m_gardenNameLabel;
    QPointer<Label> m_changeFlagView;
};
