#pragma once

#include <QString>

class PickerView;

// Looks and answers of a picker; every method has a neutral default.
class PickerViewDelegate {
public:
    // A width or height that lets the picker decide: equal shares of its width, 40 points high.
    static constexpr qreal AutomaticDimension = -1.0;

    virtual ~PickerViewDelegate() = default;

    virtual qreal rowHeight(PickerView*, int /*component*/) { return AutomaticDimension; }
    virtual qreal widthForComponent(PickerView*, int /*component*/) { return AutomaticDimension; }
    virtual QString titleForRow(PickerView*, int /*row*/, int /*component*/) { return QString(); }
    // The face of a wheel's rows: a family name, or the empty text for the system face. A
    // family the system does not have falls back to the system face.
    virtual QString fontFamilyForComponent(PickerView*, int /*component*/) { return QString(); }
    // A wheel came to rest on a row by the user's hand (never for selectRow from code).
    virtual void didSelectRow(PickerView*, int /*row*/, int /*component*/) {}
};
