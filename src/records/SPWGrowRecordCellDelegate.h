#pragma once

#include <QUrl>

// What a growth post's cell asks of its screen.
class SPWGrowRecordCellDelegate {
public:
    virtual ~SPWGrowRecordCellDelegate() = default;
    // The post's picture was tapped: show it over the whole screen.
    virtual void CheckBigImage(const QUrl& imageUrl) = 0;
};
