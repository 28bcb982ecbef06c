#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class Button;

// What alerts and action sheets share: a dimmed cover over the host (the app window unless
// told otherwise) with a panel of buttons. show() never blocks; a tap calls the callback with
// the button's index, then the panel closes and deletes itself (keep a QPointer to ask whether
// one is still up).
class PopupPanel : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<void(int buttonIndex)>;
    ~PopupPanel() override;

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    // Titles in index order.
    QStringList buttonTitles() const { return m_buttonTitles; }
    int numberOfButtons() const { return int(m_buttonTitles.size()); }
    QString buttonTitle(int index) const { return m_buttonTitles.value(index); }
    // -1 when there is no cancel button.
    int cancelButtonIndex() const { return m_cancelIndex; }

    // Replaces an earlier callback.
    void setCallback(Callback callback) { m_callback = std::move(callback); }

    void show(QWidget* host = nullptr);
    bool isShowing() const { return m_showing; }
    // What a tap on the button does; false for an index out of range or a panel not shown.
    bool tapButton(int index);
    // The first button with this title.
    bool tapButton(const QString& title);
    // Closes without calling back.
    void dismiss();

    // Every panel now showing, oldest first.
    static QList<PopupPanel*> visiblePanels();

protected:
    PopupPanel(QString title, QString message, QWidget* parent);
    void setButtons(const QStringList& titles, int cancelIndex);
    // Builds the panel's widgets into `this` once shown; the geometry follows the host.
    virtual void buildPanel() = 0;
    virtual void layoutPanel() = 0;
    // A button for index `index`, styled and wired to tapButton().
    Button* makeButton(int index, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_message;
    QStringList m_buttonTitles;
    int m_cancelIndex = -1;
    Callback m_callback;
    bool m_showing = false;
    bool m_built = false;
    QPointer<QWidget> m_host;
};
