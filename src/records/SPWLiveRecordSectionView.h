#pragma once

#include <QWidget>

// The header over the children of the class entry, one look per kind with options: the captions
// of the options stand over the option columns of the rows (SPWInputLiveRecordBaseCell). Made by
// the name each kind's header goes by: "SPWShitSectionView", "SPWSnapSectionView",
// "SPWCanSectionView" and "SPWJiaCanSectionView".
class SPWLiveRecordSectionView : public QWidget {
    Q_OBJECT
public:
    static constexpr int Height = 30;

    // The header's name for a life-record kind; empty for water, which has no header.
    static QString nibNameForKind(int kind);
    // A new header of that name; nullptr for an unknown name.
    static SPWLiveRecordSectionView* loadNib(const QString& nibName, QWidget* parent = nullptr);

    QString nibName() const { return m_nibName; }
    QStringList captions() const { return m_captions; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    SPWLiveRecordSectionView(const QString& nibName, const QStringList& captions, QWidget* parent);
    void layoutSubviews();

    QString m_nibName;
    QStringList m_captions;
};
