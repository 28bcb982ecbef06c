#pragma once

#include "platform/ui/TextField.h"

#include <optional>

// A field that shows "男" or "女" and offers a choice of the two instead of a keyboard.
//
// It shows "男" from the start, before anything is chosen, so the text cannot tell a chosen
// male from no choice: forms that need a choice test selectedGender(), which stays empty until
// setGender() or a pick.
class SPWGenderTextField : public TextField, public TextFieldDelegate {
    Q_OBJECT
public:
    explicit SPWGenderTextField(QWidget* parent = nullptr);

    // "1" male, "2" female; empty until set or picked.
    std::optional<QString> gender() const { return m_gender; }
    std::optional<QString> selectedGender() const { return m_gender; }
    // Stores the code as given and shows "女" for "2", "男" for anything else (nil included).
    void setGender(const std::optional<QString>& gender);

    // Offers "男" and "女"; a pick sets text and code, cancelling changes nothing.
    void showGenderSelection();

    // Its own delegate: a tap shows the choice and never starts editing.
    bool shouldBeginEditing(TextField* field) override;

private:
    void initViews();

    std::optional<QString> m_gender;
};
