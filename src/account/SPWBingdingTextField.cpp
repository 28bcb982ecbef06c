/*
 * Sets a 10-point left and right text margin on each field.
 */
#include "account/SPWBingdingTextField.h"

SPWBingdingTextField::SPWBingdingTextField(QWidget* parent)
    : TextField(parent) {
    setTextMargins(10, 0, 10, 0);
}
