#include "platform/ui/ReusableCellPool.h"

#include <QTest>

namespace {
class Cell : public QWidget {
public:
    Cell(QString identifier, QWidget* parent)
        : QWidget(parent)
        , m_identifier(std::move(identifier)) {}
    const QString& reuseIdentifier() const { return m_identifier; }
    void setSelected(bool) {}
    void prepareForReuse() { ++prepared; }
    int prepared = 0;

private:
    QString m_identifier;
};
} // namespace

class ReusableCellPoolTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Lists with several kinds of cells cast what they dequeue, so a cell must only ever come
    // back under its own identifier.
    void cellsComeBackOnlyUnderTheirOwnIdentifier() {
        QWidget list;
        ReusableCellPool<Cell> pool;
        int built = 0;
        pool.registerFactory("text", [&] {
            ++built;
            return new Cell("text", &list);
        });
        pool.registerFactory("none", nullptr);

        Cell* text = pool.dequeue("text");
        QCOMPARE(built, 1);
        QCOMPARE(text->prepared, 0); // a new cell has nothing to clear
        text->show();
        pool.recycle(text);
        QVERIFY(text->isHidden());
        QCOMPARE(pool.dequeue("image"), nullptr);
        QCOMPARE(pool.dequeue("none"), nullptr);
        QCOMPARE(pool.dequeue("text"), text);
        QCOMPARE(text->prepared, 1);
        QCOMPARE(built, 1);

        // A fixed cell without an identifier is only hidden, never handed out.
        auto* fixed = new Cell(QString(), &list);
        fixed->show();
        pool.recycle(fixed);
        QVERIFY(fixed->isHidden());
        QCOMPARE(pool.dequeue(QString()), nullptr);
    }
};

QTEST_MAIN(ReusableCellPoolTest)
#include "tst_reusablecellpool.moc"
