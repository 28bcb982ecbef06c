#pragma once

#include "models/handlers/SPWBaseHandler.h"

#include <QList>
#include <memory>

class SPWClassInfo;

// Creates one class, or adds and edits several at once from a class list.
class SPWCreateClassHandler : public SPWBaseHandler {
public:
    // The grade is checked as typed and sent without its "级".
    void setupCreateClassWithuid(const std::optional<QString>& uid,
                                 const std::optional<QString>& name,
                                 const std::optional<QString>& grade);
    // Nothing is checked; a missing value is left out and the server judges the request.
    void SetupCreateClassesWithArray(const std::optional<QString>& classes,
                                     const std::optional<QString>& uid);
    // The class list that SetupCreateClassesWithArray sends, written by the JSON writer: the new
    // classes first ("className", "classGrade"), then the edited ones (with their "classId").
    static QString classListText(const QList<std::shared_ptr<SPWClassInfo>>& added,
                                 const QList<std::shared_ptr<SPWClassInfo>>& edited);
    bool sendsForm() const override { return true; }
};
