#pragma once

#include <QWidget>

class TextView;
class TapGestureRecognizer;

// A broadcast read in full: a white sheet over the whole window, navigation bar included, with
// the message's text (plain, 16 points, 10 points between lines). A tap anywhere puts it away.
// The list makes one per screen and keeps it hidden in the window until a row is tapped.
class SPWBroadcastCoverView : public QWidget {
    Q_OBJECT
public:
    explicit SPWBroadcastCoverView(const QRectF& frame, QWidget* parent = nullptr);

    TextView* textView() const { return m_textView; }
    // Shows the text; the title is kept but not displayed.
    void SetTitle(const QString& title, const QString& text);
    QString title() const { return m_title; }
    // What a tap does.
    void TapAction();

private:
    void SetupSubviews();

    TextView* m_textView = nullptr;
    TapGestureRecognizer* m_tap = nullptr;
    QString m_title;
};
