/*
 * Drives the parent-side growth record feed against a local fixture server. Each test answers the
 * list route and picture paths with canned JSON and PNG replies, opens the list pushed onto a
 * fresh navigation stack, then acts with a simulated finger and checks rows, requests and drawing.
 * The helpers build numbered posts whose picture and text follow from n, so every row's shape is
 * known in advance. pages() filters the server's recorded requests down to list requests in
 * arrival order, and paging, pulls and the month filter are all checked through it. init builds a
 * new fixture, picture responder and logged-in user before every test, and cleanup drops them, so
 * server state and toasts do not carry over between tests.
 */
#include "common/SPWPaging.h"
#include "models/SPWGrowRecord.h"
#include "models/SPWParentHood.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/JsonModel.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "records/SPWAddGrowRecordViewController.h"
#include "records/SPWGrowRecordCell.h"
#include "records/SPWGrowRecordListViewController.h"
#include "support/Finger.h"
#include "support/GrowPostCheck.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"
#include "support/ScriptedLocationSource.h"
#include "widgets/Cut.h"
#include "widgets/SPWChooseTimeFilterView.h"
#include "widgets/SPWEmptyListView.h"
#include "widgets/SPWPickerPanel.h"
#include "widgets/ZVCheckBigImageView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QTest>

namespace {
// Path of the feed request. setReply and queueReplies answer it, and pages() counts only requests
// to it.
const QString ListRoute = QStringLiteral("/api/message/getGrowRecords");

// One small solid-colour PNG, served by init's responder for every picture path, so pictures load
// with no varying content.
QByteArray png() {
    return FixtureServer::png(QSize(40, 30), QColor(120, 200, 150));
}

// Post n of a feed: every third without a picture, every fourth without text.
QJsonObject post(const QString& base, int n) {
    // Odd n posts as the teacher with parentHood "0" and even n as the other parent with
    // parentHood "1". create_at is n hours before the test clock, so n = 12 lands 12 hours
    // earlier.
    QJsonObject json{{"id", QString::number(n)},
                     {"childName", "张子轩"},
                     {"parentName", n % 2 ? "王老师" : "张伟"},
                     {"parentHood", n % 2 ? "0" : "1"},
                     {"create_at", QString::number(Clock::now().toSecsSinceEpoch() - n * 3600)},
                     {"headIcon", base + "pictures/head.png"},
                     {"weather", "晴"},
                     {"temperature", "8℃"}};
    // For n = 4, 8, 12 and so on, the content key is absent, not empty.
    if (n % 4)
        json.insert("content", QStringLiteral("第%1条：今天在幼儿园画了一幅画。").arg(n));
    // Posts 3, 6, 9 and so on have no img key. The others declare an 800×600 picture.
    if (n % 3) {
        json.insert("img", base + QStringLiteral("pictures/%1.png").arg(n));
        json.insert("img_width", "800");
        json.insert("img_height", "600");
    }
    return json;
}

// Success envelope holding posts first through first + count - 1. page(base, 21, 20) holds posts
// 21 to 40, and count 0 gives an empty list.
FixtureReply page(const QString& base, int first, int count) {
    QJsonArray list;
    for (int n = first; n < first + count; ++n)
        list.append(post(base, n));
    return FixtureServer::envelope(0, list);
}

// Parses a post the way the list's reply would be parsed, into the model the cell takes.
std::shared_ptr<SPWGrowRecord> record(const QJsonObject& json) {
    return JsonModel::model<SPWGrowRecord>(json);
}

// Logs in uid 2001 with current child 301. The default childInfo in open() names parent 2001, and
// list requests are checked to carry childId 301.
void logIn(const QString& uid = QStringLiteral("2001")) {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(uid);
    user->setIdentity(QStringLiteral("2"));
    user->setNowChildID(QStringLiteral("301"));
    SPWSession::sharedInstance()->updateLoginState(uid, QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}

// Takes the cell delegate's place and keeps every picture URL it is asked to show, in order.
class Viewer : public SPWGrowRecordCellDelegate {
public:
    QList<QUrl> shown;
    void CheckBigImage(const QUrl& url) override { shown << url; }
};
} // namespace

// Lets QFETCH read the Picture column that GrowPostCheck::addPictureFaults adds.
Q_DECLARE_METATYPE(GrowPostCheck::Picture)

class GrowListTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    // QPointer reads null rather than dangling once the controller is deleted.
    QPointer<NavigationController> m_navigation;

    FixtureServer& server() { return m_fixture->server(); }
    QString base() { return server().baseUrl(); }

    // Pushes a fresh list, animated, above a plain root controller, so the list has a controller
    // beneath it. Callers then wait with QTRY for its first request and rows.
    SPWGrowRecordListViewController* open(const QJsonObject& childInfo = {{"parentId", "2001"},
                                                                          {"relation", "1"}}) {
        auto* list = new SPWGrowRecordListViewController;
        list->setChildInfo(childInfo);
        m_navigation = new NavigationController(new ViewController);
        Application::shared()->setRootViewController(m_navigation);
        Application::shared()->makeKeyAndVisible();
        m_navigation->pushViewController(list, true);
        return list;
    }

    // Every recorded request to the list route, oldest first. Tests read page, date and childId
    // from their queries.
    QList<RecordedRequest> pages() {
        QList<RecordedRequest> found;
        for (const RecordedRequest& request : server().requests())
            if (request.path == ListRoute)
                found << request;
        return found;
    }

    // The list's page is in and its progress gone, so a finger reaches the floating buttons.
    static void settled(SPWGrowRecordListViewController* list, int rows) {
        QTRY_COMPARE(list->growRecordList().size(), rows);
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible(Application::shared()->window()));
    }

    // A finger pulls the feed down from its top past the control's threshold and lets go. It
    // goes down on the list's own margin above the first post, not on a picture.
    static bool pull(SPWGrowRecordListViewController* list) {
        // Resetting to the top makes the pull start at the feed's top whatever the earlier scroll
        // was. The drag spans three thresholds, so release comes well past the threshold.
        list->tableView()->setContentOffset(QPointF());
        return Finger::drag(list->tableView(), QPoint(5, 5),
                            QPoint(0, 3 * int(RefreshControl::DefaultThreshold)));
    }

    // In these tests, bringing the last row into view is what makes the list ask for its next
    // page. Processing events lets that request go out before the caller checks pages().
    static void showLastRow(SPWGrowRecordListViewController* list) {
        list->tableView()->scrollToRow(IndexPath{0, int(list->growRecordList().size()) - 1});
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    // Runs before each test: a new fixture and server, a responder that answers /pictures/ paths
    // with the shared PNG, a logged-in user, and no leftover toasts.
    void init() {
        m_fixture = ScreenTestFixture::withDelegate();
        const QByteArray picture = png();
        server().setResponder(
            [picture](const RecordedRequest& request) -> std::optional<FixtureReply> {
                // Paths outside /pictures/, or containing "missing", get nothing from this
                // responder, so a picture failure can be staged by name.
                if (!request.path.startsWith("/pictures/") || request.path.contains("missing"))
                    return std::nullopt;
                FixtureReply reply;
                reply.contentType = "image/png";
                reply.body = picture;
                return reply;
            });
        logIn();
        ProgressOverlay::clearRecentToasts();
    }
    // Dropping the fixture ends this test's server. Clearing toasts starts the next test's toast
    // count at zero.
    void cleanup() {
        m_fixture.reset();
        ProgressOverlay::clearRecentToasts();
    }

    void cellShowsThePost_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("relation");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("text");
        QTest::addColumn<QString>("time"); // the test clock reads 09:30 on 14 December
        // Each row picks an n for one shape: 1 has picture and text, 4 picture only, 3 text only,
        // 12 neither. Twelve hours back from 09:30 on 14 December is 21:30 the day before, so that
        // time shows as a date, not hours ago.
        QTest::newRow("a teacher's post with picture and text")
            << 1 << "张子轩的老师" << true << true << "1小时前";
        QTest::newRow("a father's post with picture only")
            << 4 << "张子轩的爸爸" << true << false << "4小时前";
        QTest::newRow("text only") << 3 << "张子轩的老师" << false << true << "3小时前";
        QTest::newRow("neither picture nor text, yesterday")
            << 12 << "张子轩的爸爸" << false << false << "12月13日21时30分";
    }
    void cellShowsThePost() {
        QFETCH(int, n);
        QFETCH(QString, relation);
        QFETCH(bool, picture);
        QFETCH(bool, text);
        QFETCH(QString, time);
        // The relation label needs parenthood titles. This reply titles id "1", the parentHood of
        // even posts, and the wait below holds until the shared instance has it.
        server().setReply(
            "GET", "/api/comment/getParenthoodList",
            FixtureServer::envelope(0, QJsonArray{QJsonObject{{"id", "1"}, {"title", "爸爸"}}}));
        // Creates the shared instance, so it can load the titles answered above.
        SPWParentHood::sharedInstance();
        QTRY_VERIFY(!SPWParentHood::sharedInstance()->nameForRelationId("1").isEmpty());
        SPWGrowRecordCell cell;
        cell.resize(int(ScreenMetrics::width()), 600);
        cell.updateCellLayout(false, 0);
        cell.updateCellOnMainThread(record(post(base(), n)));
        QCOMPARE(cell.relationLabel()->text(), relation);
        QCOMPARE(cell.weatherLabel()->text(), QString("晴   8℃"));
        QCOMPARE(cell.timeLabel()->text(), time);
        // Expected height is 4 + 65 + 30, plus a square as high as the screen width when there is
        // a picture, plus the text wrapped at width - 24 when there is text. On a 375-point
        // screen, post 4 gives 4 + 65 + 375 + 30 = 474.
        const qreal width = ScreenMetrics::width();
        const qreal textHeight = cell.growTextLabel()->heightForWidth(int(width) - 24);
        QCOMPARE(cell.cellHeight(false),
                 4 + 65 + (picture ? width : 0) + (text ? textHeight : 0) + 30);
        QCOMPARE(cell.growImageView()->isHidden(), !picture);
        // The picture keeps its square while loading: the placeholder shows.
        QCOMPARE(!cell.growImageView()->image().isNull(), picture);
    }

    // Post 1 without weather: the weather label keeps its three spaces before the temperature, and
    // the record's weather is an empty optional string rather than absent.
    void cellFillsLaterAndOpensThePicture() {
        Viewer viewer;
        SPWGrowRecordCell cell;
        cell.setPropDelegate(&viewer);
        cell.resize(int(ScreenMetrics::width()), 520);
        QJsonObject json = post(base(), 1);
        // Removing the key, not blanking it, tests the label's handling of a missing field.
        json.remove("weather");
        cell.updateCellWithData(record(json));
        QVERIFY(cell.nameLabel()->text().isEmpty()); // on the next turn, not inside the call
        QTRY_COMPARE(cell.nameLabel()->text(), QString("王老师"));
        QCOMPARE(cell.weatherLabel()->text(), QString("   8℃"));
        QCOMPARE(cell.record()->weather(), OptionalString(QString()));
        // The bare cell is placed where the simulated finger can reach it before its picture is
        // tapped.
        QVERIFY(Finger::place(&cell));
        QVERIFY(Finger::tap(cell.growImageView()));
        QCOMPARE(viewer.shown, QList<QUrl>{QUrl(base() + "pictures/1.png")});
        // The picture arrives cut to a square, at the pixels of the square across the width.
        const QSize pixels =
            (QSizeF(cell.growImageView()->size()) * ScreenMetrics::pixelRatio()).toSize();
        QTRY_VERIFY(cell.growImageView()->imageUrl().isValid() &&
                    cell.growImageView()->image().pixelSize() == pixels);

        // A picture that cannot be had leaves the square empty, placeholder included; the square
        // and the height stay.
        const qreal height = cell.cellHeight(false);
        // A path containing "missing" gets no picture from init's responder, so this load fails.
        json.insert("img", base() + "pictures/missing.png");
        cell.updateCellOnMainThread(record(json));
        // Right after the update, the placeholder fills the square. Once loading ends, the image
        // is null.
        QVERIFY(!cell.growImageView()->image().isNull());
        QTRY_VERIFY(!cell.growImageView()->isLoading());
        QVERIFY(cell.growImageView()->image().isNull());
        QVERIFY(cell.growImageView()->isVisibleTo(&cell));
        QCOMPARE(cell.growImageView()->height(), int(ScreenMetrics::width()));
        QCOMPARE(cell.cellHeight(false), height);
        // The hidden top line survives a later update of the record.
        cell.HideSepLine0(true);
        cell.updateCellOnMainThread(record(json));
        QVERIFY(cell.topLine()->isHidden());
    }

    // A row is as high as what it draws, once every reply and picture is in: a long text wraps
    // at the list's width and ends the row 20 points below its last line, and a post whose
    // picture cannot be had keeps its square, empty, with its text under it. When the pictures
    // can be had again, a pull shows them whole in the same rows.
    void aPostIsAsHighAsItIsDrawn_data() { GrowPostCheck::addPictureFaults(); }
    // Runs once per picture fault from GrowPostCheck. Post 1 gets a long text and an unavailable
    // picture, post 4 has no text and a second unavailable picture, and posts 5 and 6 are
    // ordinary.
    void aPostIsAsHighAsItIsDrawn() {
        QFETCH(GrowPostCheck::Picture, fault);
        QFETCH(bool, comesBack);
        // Repeated 18 times, so it wraps over many lines at the list's width.
        const QString longText =
            QStringLiteral("今天我们在幼儿园里学习了新的儿歌，小朋友们唱得非常开心。").repeated(18);
        const QUrl unavailable(base() + "pictures/unavailable.png");
        const QUrl alsoUnavailable(base() + "pictures/unavailable-too.png");
        QJsonObject first = post(base(), 1);
        first.insert("content", longText);
        first.insert("img", unavailable.toString());
        QJsonObject second = post(base(), 4); // a picture and no text
        second.insert("img", alsoUnavailable.toString());
        server().setReply("GET", ListRoute,
                          FixtureServer::envelope(
                              0, QJsonArray{first, second, post(base(), 5), post(base(), 6)}));
        // Both unavailable paths answer with this row's fault.
        for (const QUrl& address : {unavailable, alsoUnavailable})
            server().setReply("GET", address.path(), GrowPostCheck::reply(fault));
        SPWGrowRecordListViewController* list = open();
        settled(list, 4);
        TableView* table = list->tableView();
        auto* cell = qobject_cast<SPWGrowRecordCell*>(table->cellForRow(IndexPath{0, 0}));
        QTRY_VERIFY(cell && cell->growTextLabel()->text() == longText);
        // The label shows the whole text, not a shortened form.
        QCOMPARE(cell->growTextLabel()->shownText(), longText);
        SPW_VERIFY_POSTS_AGREE(table, {unavailable, alsoUnavailable});

        // putBack sets how the two pictures are answered from now on, per comesBack. The returned
        // set replaces the two URLs in the checks after the pull.
        const QSet<QUrl> later =
            GrowPostCheck::putBack(server(), {unavailable, alsoUnavailable}, comesBack);
        // Counting list requests first lets the wait below see exactly one new request from the
        // pull.
        const int asked = int(pages().size());
        QVERIFY(pull(list));
        QTRY_COMPARE(int(pages().size()), asked + 1);
        settled(list, 4);
        SPW_VERIFY_POSTS_AGREE(table, later);
        // Checked again after settling, so a late picture or relayout cannot change a row after it
        // agreed.
        QVERIFY(GrowPostCheck::settle());
        SPW_VERIFY_POSTS_AGREE(table, later);
    }

    // The square is cut and scaled once, off the main thread, to the view's own pixels; it shows
    // what drawing the full-size square into the view at each paint showed, for a wide photo and
    // a tall one.
    void pictureShowsAsTheFullSizeSquareDid() {
        // A 600×400 gradient with a red band over the left 100 columns, plus a green block and a
        // white ellipse. Those shapes give edges whose positions a wrong cut or scale would move.
        QImage wide(600, 400, QImage::Format_RGB32);
        QPainter painter(&wide);
        QLinearGradient gradient(0, 0, 600, 400);
        gradient.setColorAt(0, QColor(30, 90, 200));
        gradient.setColorAt(1, QColor(250, 220, 40));
        painter.fillRect(wide.rect(), gradient);
        painter.fillRect(0, 0, 100, 400, Qt::red); // outside the square: never shown
        painter.fillRect(140, 60, 200, 120, QColor(20, 160, 80));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPoint(380, 260), 90, 70);
        painter.end();
        // Rotating gives a 400×600 photo, so the cut is tested along the other axis.
        const QImage tall = wide.transformed(QTransform().rotate(90));
        QHash<QString, QByteArray> photos;
        // Served at /pictures/wide.png and /pictures/tall.png by the responder below.
        for (const auto& [name, photo] : {std::pair{"wide", wide}, std::pair{"tall", tall}})
            photos.insert(QStringLiteral("/pictures/%1.png").arg(name), FixtureServer::png(photo));
        server().setResponder(
            [photos](const RecordedRequest& request) -> std::optional<FixtureReply> {
                if (!photos.contains(request.path))
                    return std::nullopt;
                FixtureReply reply;
                reply.contentType = "image/png";
                reply.body = photos.value(request.path);
                return reply;
            });
        // Renders a view onto black at the screen's pixel ratio, so both views are compared pixel
        // for pixel at the same size.
        const auto drawn = [](ImageView* view) {
            const qreal ratio = ScreenMetrics::pixelRatio();
            QImage target((QSizeF(view->size()) * ratio).toSize(), QImage::Format_RGB32);
            target.setDevicePixelRatio(ratio);
            target.fill(Qt::black);
            view->render(&target, QPoint(), QRegion(), QWidget::RenderFlags());
            return target;
        };
        for (const auto& [name, photo] : {std::pair{"wide", wide}, std::pair{"tall", tall}}) {
            SPWGrowRecordCell cell;
            cell.resize(int(ScreenMetrics::width()), 520);
            QJsonObject json = post(base(), 1);
            json.insert("img", base() + QStringLiteral("pictures/%1.png").arg(name));
            cell.updateCellOnMainThread(record(json));
            ImageView* view = cell.growImageView();
            // The wait ends once the view's image has exactly the view's device pixels, meaning
            // the prepared square has arrived.
            const QSize pixels = (QSizeF(view->size()) * ScreenMetrics::pixelRatio()).toSize();
            QTRY_COMPARE(view->image().pixelSize(), pixels);

            // The reference view gets the full-size square cut from the photo and scales it at
            // each paint.
            ImageView before;
            before.resize(view->size());
            before.setImage(clipImagefromBiggestSquare(Image(photo)));
            const QImage shown = drawn(view);
            const QImage expected = drawn(&before);
            // total sums each pixel's largest channel difference, and far counts pixels off by
            // more than 48 out of 255.
            qint64 total = 0;
            int far = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    const QRgb a = shown.pixel(x, y);
                    const QRgb b = expected.pixel(x, y);
                    const int d =
                        std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
                    total += d;
                    far += d > 48;
                }
            const qreal count = qreal(shown.width()) * shown.height();
            // The mean difference must stay under 2 levels per pixel, and fewer than 1 in 200
            // pixels may be far. On a 750×750 image, that allows at most 2812 far pixels.
            QVERIFY2(total / count < 2.0, qPrintable(QString::number(total / count)));
            QVERIFY2(far < count / 200, qPrintable(QString::number(far)));
        }
    }

    // 45 posts come as 20, 20 and 5; nothing is asked after the short page.
    void pagesFollowTheScrolling_data() {
        // sizes is each list reply's length in order, and rows is the total the list ends with.
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<int>("rows");
        QTest::newRow("45 posts") << QList<int>{20, 20, 5} << 45;
        // A full page makes the list ask once more, and the empty reply after it ends paging with
        // 20 rows.
        QTest::newRow("exactly 20") << QList<int>{20, 0} << 20;
        QTest::newRow("19") << QList<int>{19} << 19;
    }
    void pagesFollowTheScrolling() {
        QFETCH(QList<int>, sizes);
        QFETCH(int, rows);
        QList<FixtureReply> replies;
        int first = 1;
        // first advances by each page's size, so posts are numbered across pages: 1–20, 21–40,
        // 41–45.
        for (int size : sizes) {
            replies << page(base(), first, size);
            first += size;
        }
        server().queueReplies("GET", ListRoute, replies);
        SPWGrowRecordListViewController* list = open();
        // After reply i, the page counter is i + 1 while pages are full, and NoMorePages once one
        // comes short or empty. Scrolling to the last row then asks for the next page, if there is
        // one.
        for (int i = 0; i < sizes.size(); ++i) {
            QTRY_COMPARE(pages().size(), i + 1);
            QTRY_VERIFY(!list->growRecordList().isEmpty() || sizes.at(i) == 0 || i > 0);
            QTRY_COMPARE(list->page(), sizes.at(i) >= 20 ? i + 1 : SPWPaging::NoMorePages);
            showLastRow(list);
        }
        QCOMPARE(list->growRecordList().size(), rows);
        QCOMPARE(pages().size(), sizes.size());
        // Pages are asked from 0, twenty at a time, for child 301, with an empty date.
        for (int i = 0; i < sizes.size(); ++i) {
            QCOMPARE(pages().at(i).query.value("page"), QString::number(i));
            QCOMPARE(pages().at(i).query.value("pageCount"), QString("20"));
            QCOMPARE(pages().at(i).query.value("childId"), QString("301"));
            QCOMPARE(pages().at(i).query.value("date"), QString());
        }
        QVERIFY(list->emptyView() == nullptr || list->emptyView()->isHidden());
    }

    // A finger pulling the feed down past the control's threshold and letting go asks for the
    // first page again; the control closes when it is in.
    void aPullByFingerStartsOver() {
        // Every list request gets the same five posts, so the pull's reply matches the first.
        server().setReply("GET", ListRoute, page(base(), 1, 5));
        SPWGrowRecordListViewController* list = open();
        settled(list, 5);
        const int asked = int(pages().size());
        QVERIFY(pull(list));
        QTRY_COMPARE(int(pages().size()), asked + 1);
        // A pull asks for page 0, whatever page the list had reached.
        QCOMPARE(pages().last().query.value("page"), QString("0"));
        settled(list, 5);
        QTRY_VERIFY(!list->refreshControl()->isRefreshing());
    }

    // A page still on its way when a pull starts over is dropped: the list shows the first page
    // once, from the pull's request.
    void aPullDropsTheReplyItOvertook() {
        // The server holds this reply until releaseAll, keeping the page-1 request open while the
        // pull goes out. Posts 101–120 set the pull's reply apart from the first page.
        FixtureReply held = page(base(), 21, 20);
        held.hold = true;
        server().queueReplies("GET", ListRoute, {page(base(), 1, 20), held, page(base(), 101, 20)});
        SPWGrowRecordListViewController* list = open();
        settled(list, 20);
        showLastRow(list);
        // Waits until the scroll's request for page 1 is the one being held.
        QTRY_COMPARE(server().heldCount(), 1);
        QCOMPARE(pages().last().query.value("page"), QString("1"));
        QVERIFY(pull(list));
        QTRY_COMPARE(pages().size(), 3);
        QCOMPARE(pages().last().query.value("page"), QString("0"));
        QTRY_COMPARE(list->growRecordList().first()->content(),
                     OptionalString("第101条：今天在幼儿园画了一幅画。"));
        // Releasing the overtaken reply now: the list must keep the pull's twenty posts, adding
        // neither posts 21–40 nor another request.
        server().releaseAll();
        QTRY_COMPARE(server().heldCount(), 0);
        QVERIFY(GrowPostCheck::settle());
        QCOMPARE(list->growRecordList().size(), 20);
        QCOMPARE(list->growRecordList().first()->content(),
                 OptionalString("第101条：今天在幼儿园画了一幅画。"));
        QCOMPARE(pages().size(), 3);
    }

    // A month's posts, then the panel closed without a choice: the next page is that month's
    // too. Showing all, or pulling, drops the filter.
    void theMonthFilterHoldsUntilDropped() {
        // Every list request in this test gets posts 1–20.
        server().setReply("GET", ListRoute, page(base(), 1, 20));
        SPWGrowRecordListViewController* list = open();
        QTRY_COMPARE(pages().size(), 1);
        settled(list, 20);
        QVERIFY(Finger::tap(list->timeFilterButton()));
        QVERIFY(list->timeFilterView()->isOpen());
        // Confirming without touching the picker sends the first local midnight of December 2026
        // as date, starting again from page 0.
        QVERIFY(Finger::tap(list->timeFilterView()->confirmButton()));
        const QString december = QString::number(SPWPickerPanel::localMidnight(2026, 12, 1));
        QTRY_COMPARE(pages().size(), 2);
        QCOMPARE(pages().last().query.value("date"), december);
        QCOMPARE(pages().last().query.value("page"), QString("0"));
        QVERIFY(!list->timeFilterView()->isOpen());
        QTRY_COMPARE(list->page(), 1);
        settled(list, 20);

        // Closing the panel without a choice keeps the filter, so the page asked by scrolling is
        // page 1 of the same month.
        QVERIFY(Finger::tap(list->timeFilterButton()));
        QVERIFY(Finger::tap(list->timeFilterView()->closeButton()));
        QVERIFY(!list->timeFilterView()->isOpen());
        QCOMPARE(list->filter(), december);
        showLastRow(list);
        QTRY_COMPARE(pages().size(), 3);
        QCOMPARE(pages().last().query.value("date"), december);
        QCOMPARE(pages().last().query.value("page"), QString("1"));

        QTRY_COMPARE(list->page(), 2);
        // Show all sends the next request with an empty date.
        QVERIFY(Finger::tap(list->timeFilterButton()));
        QVERIFY(Finger::tap(list->timeFilterView()->showAllButton()));
        QTRY_COMPARE(pages().size(), 4);
        QCOMPARE(pages().last().query.value("date"), QString());

        settled(list, 20);
        // With the month chosen again, a pull below sends an empty date.
        QVERIFY(Finger::tap(list->timeFilterButton()));
        QVERIFY(Finger::tap(list->timeFilterView()->confirmButton()));
        QTRY_COMPARE(pages().size(), 5);
        QCOMPARE(pages().last().query.value("date"), december);
        settled(list, 20);
        QVERIFY(pull(list));
        QTRY_COMPARE(pages().size(), 6);
        QCOMPARE(pages().last().query.value("date"), QString());
    }

    // Rows vary the child's parentId and relation, as strings or numbers. parentId 2001 matches
    // the logged-in uid and is offered the button with relation 5. For other parents, relation 1
    // or 2 is offered and 4 is not.
    void thePostButtonIsForMainParents_data() {
        QTest::addColumn<QJsonObject>("childInfo");
        QTest::addColumn<bool>("offered");
        QTest::newRow("the first parent")
            << QJsonObject{{"parentId", "2001"}, {"relation", "5"}} << true;
        QTest::newRow("the first parent, as a number")
            << QJsonObject{{"parentId", 2001}, {"relation", "5"}} << true;
        QTest::newRow("a father") << QJsonObject{{"parentId", "2999"}, {"relation", "1"}} << true;
        QTest::newRow("a mother, as a number")
            << QJsonObject{{"parentId", "2999"}, {"relation", 2}} << true;
        QTest::newRow("a grandmother")
            << QJsonObject{{"parentId", "2999"}, {"relation", "4"}} << false;
    }
    void thePostButtonIsForMainParents() {
        QFETCH(QJsonObject, childInfo);
        QFETCH(bool, offered);
        server().setReply("GET", ListRoute, page(base(), 1, 3));
        SPWGrowRecordListViewController* list = open(childInfo);
        // The button exists only when offered, while the time-filter button shows either way.
        QCOMPARE(list->postGrowButton() != nullptr, offered);
        QVERIFY(list->timeFilterButton()->isVisible());
        if (!offered)
            return;
        // Over the list on the window, gone while the composer is on top, back after it.
        ScriptedLocationSource location;
        settled(list, 3);
        QVERIFY(Finger::tap(list->postGrowButton()));
        // The tap pushes the composer on top of the list.
        QVERIFY(qobject_cast<SPWAddGrowRecordViewController*>(m_navigation->topViewController()));
        QVERIFY(!list->postGrowButton()->isVisible());
        QVERIFY(!list->timeFilterButton()->isVisible());
        // Having the composer on top adds no list request.
        QTRY_COMPARE(pages().size(), 1);
        // Popping back without animation shows the button again, and the list asks for page 0
        // again.
        m_navigation->popViewController(false);
        QVERIFY(list->postGrowButton()->isVisible());
        QTRY_COMPARE(pages().size(), 2);
        QCOMPARE(pages().last().query.value("page"), QString("0"));
    }

    // The last post scrolls up clear of both buttons floating over the feed.
    void theLastPostClearsTheFloatingButtons() {
        server().setReply("GET", ListRoute, page(base(), 1, 6));
        SPWGrowRecordListViewController* list = open();
        settled(list, 6);
        QVERIFY(ScreenCheck::lastRowScrollsClearOf(list->tableView(), list->timeFilterButton()));
    }

    // Tapping the first row's picture puts a big-image viewer on the window.
    void aPictureOpensTheViewer() {
        server().setReply("GET", ListRoute, page(base(), 1, 2));
        SPWGrowRecordListViewController* list = open();
        QTRY_COMPARE(list->growRecordList().size(), 2);
        auto* cell =
            static_cast<SPWGrowRecordCell*>(list->tableView()->cellForRow(IndexPath{0, 0}));
        // The wait allows for no cell yet and makes sure its record is set before the tap.
        QTRY_VERIFY(cell && cell->record());
        QVERIFY(Finger::tap(cell->growImageView()));
        auto* viewer = Application::shared()->window()->findChild<ZVCheckBigImageView*>();
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
    }

    // A finger that goes down on a post's picture moves the feed as anywhere else on it, and only
    // a tap opens the picture: a pull from it asks for the first page once more.
    void aDragFromAPictureMovesTheFeed() {
        server().setReply("GET", ListRoute, page(base(), 1, 6));
        SPWGrowRecordListViewController* list = open();
        settled(list, 6);
        TableView* table = list->tableView();
        QString failure;
        // The check drags and taps from pictures on the feed, and writes why it failed into
        // failure.
        QVERIFY2(GrowPostCheck::picturesLeaveDragsToTheList(table, &failure), qPrintable(failure));
        // Two list requests in all: the opening one and the one from the pull that started on a
        // picture.
        QCOMPARE(pages().size(), 2);
    }

    // An empty feed says so. A first page that failed says so in its toast and nothing else:
    // posts may well exist. A pull then asks again.
    void anEmptyFeedSaysSo_data() {
        // State code 0 succeeds with no posts. The row named failed uses 3000 with the same empty
        // list.
        QTest::addColumn<int>("stateCode");
        QTest::newRow("empty") << 0;
        QTest::newRow("failed") << 3000;
    }
    void anEmptyFeedSaysSo() {
        QFETCH(int, stateCode);
        server().setReply("GET", ListRoute, FixtureServer::envelope(stateCode, QJsonArray()));
        SPWGrowRecordListViewController* list = open();
        if (!stateCode) {
            QTRY_VERIFY(list->emptyView() && list->emptyView()->isVisible());
            QCOMPARE(list->emptyView()->label()->text(), QString("暂无交流记录"));
            return;
        }
        // Exactly one toast, and the list settles with zero rows.
        QTRY_COMPARE(ProgressOverlay::recentToasts().size(), 1);
        settled(list, 0);
        QVERIFY(!list->emptyView() || !list->emptyView()->isVisible());
        // From here on, list requests get five posts.
        server().setReply("GET", ListRoute, page(base(), 1, 5));
        // The failure's toast covers the page until it fades.
        QTRY_VERIFY(Application::shared()->window()->findChildren<ProgressOverlay*>().isEmpty());
        QVERIFY(pull(list));
        settled(list, 5);
        QVERIFY(!list->emptyView() || !list->emptyView()->isVisible());
    }

    void aFailureKeepsTheRows() {
        // The first request gets twenty posts, and the pull gets a failure carrying a message.
        server().queueReplies(
            "GET", ListRoute,
            {page(base(), 1, 20), FixtureServer::envelope(3000, {}, QString("服务器忙"))});
        SPWGrowRecordListViewController* list = open();
        settled(list, 20);
        QVERIFY(pull(list));
        // The toast shows the reply's own message.
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"服务器忙"});
        QCOMPARE(list->growRecordList().size(), 20);
        // The rows stay at twenty and the control closes even though the refresh failed.
        QVERIFY(!list->refreshControl()->isRefreshing());
    }

    void everyTextCanBeRead() {
        server().setReply("GET", ListRoute, page(base(), 1, 6));
        SPWGrowRecordListViewController* list = open();
        QTRY_COMPARE(list->growRecordList().size(), 6);
        // Waiting for every picture load keeps the capture and the readability check from seeing
        // placeholders.
        QTRY_VERIFY(ImageLoader::shared()->pendingCount() == 0);
        QCoreApplication::processEvents();
        QVERIFY(ScreenCheck::capture("parent-GrowRecordList-feed"));
        // The first post, whole on screen: the next one scrolls under the floating buttons.
        QCOMPARE(ScreenCheck::unreadableTexts(list->tableView()->cellForRow(IndexPath{0, 0})),
                 QStringList());
    }
};

// Generates main() for the test class, and the moc include supplies the Q_OBJECT code of a class
// defined in this .cpp.
QTEST_MAIN(GrowListTest)
#include "tst_growlist.moc"
