/*
 * Shows a local document in a QTextBrowser sized to the whole document and placed on the scroll
 * view's content, so the scroll view does all the scrolling. loadFile() and every resize re-run
 * layoutDocument(), which sets the text width to the view's width and grows the browser and the
 * content size to the document's height.
 */
#include "platform/ui/WebView.h"

#include <QScrollBar>
#include <QTextBrowser>
#include <cmath>

WebView::WebView(QWidget* parent)
    : ScrollView(parent) {
    setAlwaysBounceVertical(true);
    m_browser = new QTextBrowser(contentView());
    m_browser->setObjectName(QStringLiteral("webDocument"));
    m_browser->setFrameShape(QFrame::NoFrame);
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_browser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Drags belong to the scroll view, as a finger on a page scrolls it.
    m_browser->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_browser->setFocusPolicy(Qt::NoFocus);
}

void WebView::loadFile(const QUrl& url) {
    m_browser->setSource(url);
    layoutDocument();
}

void WebView::resizeEvent(QResizeEvent* event) {
    ScrollView::resizeEvent(event);
    layoutDocument();
}

void WebView::layoutDocument() {
    const int w = width();
    m_browser->document()->setTextWidth(w);
    // Rounded up so the last line is not cut: a document 412.3 high gives content 413 high.
    const int h = int(std::ceil(m_browser->document()->size().height()));
    m_browser->setGeometry(0, 0, w, h);
    setContentSize(QSizeF(w, h));
}
