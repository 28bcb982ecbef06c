#pragma once

#include "platform/ui/ScrollView.h"

class QTextBrowser;
class QUrl;

// The phone's web view for a local document: the document laid out at the view's width in one
// piece on the content of a scroll view, so it scrolls as every other page does (dragged, with
// the bounce, no desktop scroll bar) and takes no touch itself. Links lead nowhere.
class WebView : public ScrollView {
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);

    void loadFile(const QUrl& url);
    // The laid-out document, to read what it shows.
    QTextBrowser* document() const { return m_browser; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutDocument();

    QTextBrowser* m_browser = nullptr;
};
