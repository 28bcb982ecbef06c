#pragma once

#include "records/SPWDirectorReviewTableCell.h"

#include <functional>

class Button;

// A review the director has not answered yet, with the button that opens the reply.
class SPWDirectorNoReplyReviewTableCell : public SPWDirectorReviewTableCell {
    Q_OBJECT
public:
    explicit SPWDirectorNoReplyReviewTableCell(QWidget* parent = nullptr);

    Button* replyBtn() const { return m_replyBtn; }
    // What the reply button does; the list sets it for each row.
    void setTapReplyHandler(std::function<void()> handler) {
        m_tapReplyHandler = std::move(handler);
    }
    void tapReply();

    void prepareForReuse() override;

protected:
    void layoutFooter() override;
    void paintEvent(QPaintEvent* event) override;

private:
    Button* m_replyBtn = nullptr;
    std::function<void()> m_tapReplyHandler;
};
