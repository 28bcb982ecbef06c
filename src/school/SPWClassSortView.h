#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class ScrollView;
class SPWSortOptionView;

// The home's horizontal sort bar: one option per criterion, the selected one in the main
// colour, each with its direction arrow. A tap on the selected option flips its direction; a
// tap on another selects it with the direction it last had. Every tap is reported.
class SPWClassSortView : public QWidget {
    Q_OBJECT
public:
    using ChangeSortHandler = std::function<void(int optionIndex, quint64 direction)>;

    explicit SPWClassSortView(const QStringList& captions, QWidget* parent = nullptr);

    ScrollView* scrollView() const { return m_scrollView; }
    const QList<SPWSortOptionView*>& options() const { return m_options; }
    void setChangeSortHandler(ChangeSortHandler handler) {
        m_changeSortHandler = std::move(handler);
    }

    // What a tap on an option does.
    void changeSort(SPWSortOptionView* option);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupSortOptions(const QStringList& captions);
    void callHandler(SPWSortOptionView* option);

    ScrollView* m_scrollView = nullptr;
    QList<SPWSortOptionView*> m_options;
    ChangeSortHandler m_changeSortHandler;
};
