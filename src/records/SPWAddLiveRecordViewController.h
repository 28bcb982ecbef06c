#pragma once

#include "widgets/SPWPlaceholderViewController.h"
#include <QDateTime>

// Life-record input for one kind.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWAddLiveRecordViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWAddLiveRecordViewController(QObject* parent = nullptr);

    QVariant liveRecord() const { return m_liveRecord; }
    void setLiveRecord(const QVariant& liveRecord) { m_liveRecord = liveRecord; }

    QDateTime date() const { return m_date; }
    void setDate(const QDateTime& date) { m_date = date; }

private:
    QVariant m_liveRecord;
    QDateTime m_date;
};
