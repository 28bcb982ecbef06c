#pragma once

#include "models/handlers/SPWBaseHandler.h"

#include <QDateTime>

// A parent asks for leave for a child. The leave type and the fever flag are set before the
// setup, as the leave form knows them.
class SPWAskLeaveHandler : public SPWBaseHandler {
    SPW_PROPERTY(int, type, setType) // 0 personal leave, 1 sick leave
    // NO when the child has a fever, YES when not: the server reads "0" as a fever
    SPW_PROPERTY(bool, isFever, setIsFever)

public:
    void setupAskLeave(const std::optional<QString>& uid, const std::optional<QString>& childID,
                       const std::optional<QDateTime>& startTime,
                       const std::optional<QDateTime>& endTime,
                       const std::optional<QString>& reason);
    bool sendsForm() const override { return true; }
};
