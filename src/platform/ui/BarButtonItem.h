#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>

// One item of a navigation bar: an image, a title, a custom view, or a fixed space whose width
// may be negative (it pulls the next item towards the bar's edge). Tapping an image or title
// item runs its action.
class BarButtonItem : public QObject {
    Q_OBJECT
public:
    enum class Kind { Title, Image, CustomView, FixedSpace };
    using Action = std::function<void()>;

    static BarButtonItem* withTitle(const QString& title, Action action = {},
                                    QObject* parent = nullptr);
    static BarButtonItem* withImage(const QPixmap& image, Action action = {},
                                    QObject* parent = nullptr);
    // The item takes the view (it is deleted with the item unless a bar holds it then).
    static BarButtonItem* withCustomView(QWidget* view, QObject* parent = nullptr);
    static BarButtonItem* fixedSpace(qreal width, QObject* parent = nullptr);
    ~BarButtonItem() override;

    Kind kind() const { return m_kind; }
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QPixmap image() const { return m_image; }
    void setImage(const QPixmap& image);
    QWidget* customView() const { return m_customView; }
    qreal width() const { return m_width; }
    void setWidth(qreal width);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // A tint of its own; invalid means the bar's tint.
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);

    void setAction(Action action) { m_action = std::move(action); }
    bool hasAction() const { return bool(m_action); }
    // What a tap does; nothing when disabled or without action.
    void trigger();

Q_SIGNALS:
    void changed();

private:
    BarButtonItem(Kind kind, QObject* parent);

    Kind m_kind;
    QString m_title;
    QPixmap m_image;
    QPointer<QWidget> m_customView;
    qreal m_width = 0;
    bool m_enabled = true;
    QColor m_tint;
    Action m_action;
};
