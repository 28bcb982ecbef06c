#pragma once

#include "platform/foundation/JsonModel.h"

#include <QString>

class SPWLeaveInfo;

// How the leave screens show one leave request: the texts of its rows and which marks and
// buttons it gets. Plain functions over the model, shared by the detail and both lists.
class SPWLeavePresentation {
public:
    // Not nothing, not empty and not "(null)".
    static bool isUsableText(const OptionalString& text);
    // The leave's length ("2天", "上午", "下午"); empty when either end is missing.
    static QString length(const SPWLeaveInfo& leave);
    // A sick leave whose fever flag has the integer value 0 ("0" means a fever, as the server
    // writes it). Every screen shows the fever mark by this one rule.
    static bool hasFever(const SPWLeaveInfo& leave);
    // The detail's kind: "病假(发烧)" for a sick leave with fever, else the kind alone.
    static QString kindWithFever(const SPWLeaveInfo& leave);
    // The reason, or "无" without one.
    static QString reason(const SPWLeaveInfo& leave);
    // Read by a teacher: the truth value of "isRead".
    static bool isRead(const SPWLeaveInfo& leave);
    // "老师已读" or "老师未读".
    static QString readState(const SPWLeaveInfo& leave);
    // The unread star of the class list: shown while "isRead" is the text "0".
    static bool showsUnreadStar(const SPWLeaveInfo& leave);
    // The class list's second line: the kind, the length and the day it was sent ("MM.dd").
    static QString listLine(const SPWLeaveInfo& leave);
    // Whether the viewer may acknowledge the leave: only a teacher (identity "1"), only while it
    // is unread. A director never gets the button; the server checks again.
    static bool offersAcknowledgement(const OptionalString& identity, const SPWLeaveInfo& leave);
    // Whether a row of the class list carries the know button: every row for a teacher, read or
    // not (a read leave may be acknowledged again); never for a director.
    static bool rowsOfferKnowButton(const OptionalString& identity);
};
