/*
 * Builds a complete demo kindergarten from an injected clock: one school with its regions, jobs,
 * weekly menu and bus routes, six classes with teachers, a director, a demo teacher and a demo
 * family, then the other families and their leaves, daily records, growth posts, monthly reviews
 * and notices. The anonymous Builder holds the DemoSchool under construction and one seeded
 * DemoRandom that every random choice draws from in call order. Its build() runs the steps in a
 * fixed order because later steps read ids made by earlier ones. All times are derived from the
 * clock's now and the start of today. DemoSchoolBuilder::lengthenTexts pads the texts of a
 * finished school to fixed lengths.
 */
#include "DemoSchoolBuilder.h"

#include "DemoRandom.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <algorithm>

namespace {
// Seed of the single generator behind every random choice below. Because all steps draw from it in
// turn, adding, removing or reordering one draw changes every value drawn after it.
constexpr quint64 Seed = 20260401;
// Seconds in a day. Leave spans and age checks add multiples of it to day starts, e.g. today + Day
// / 2 is noon.
constexpr qint64 Day = 86400;

const QList<QString> Surnames = {
    QStringLiteral("王"), QStringLiteral("李"), QStringLiteral("张"), QStringLiteral("刘"),
    QStringLiteral("陈"), QStringLiteral("杨"), QStringLiteral("赵"), QStringLiteral("黄"),
    QStringLiteral("周"), QStringLiteral("吴"), QStringLiteral("徐"), QStringLiteral("孙"),
    QStringLiteral("胡"), QStringLiteral("朱"), QStringLiteral("高"), QStringLiteral("林"),
    QStringLiteral("何"), QStringLiteral("郭"), QStringLiteral("马"), QStringLiteral("罗"),
    QStringLiteral("梁"), QStringLiteral("宋"), QStringLiteral("郑"), QStringLiteral("谢"),
    QStringLiteral("韩"), QStringLiteral("唐"), QStringLiteral("冯"), QStringLiteral("于"),
    QStringLiteral("董"), QStringLiteral("程"), QStringLiteral("曹"), QStringLiteral("袁"),
    QStringLiteral("邓"), QStringLiteral("许"), QStringLiteral("沈"), QStringLiteral("彭")};
const QList<QString> BoyNames = {
    QStringLiteral("浩然"), QStringLiteral("宇轩"), QStringLiteral("子墨"), QStringLiteral("沐阳"),
    QStringLiteral("俊熙"), QStringLiteral("睿泽"), QStringLiteral("明轩"), QStringLiteral("博文"),
    QStringLiteral("宇航"), QStringLiteral("天佑"), QStringLiteral("奕辰"), QStringLiteral("思远"),
    QStringLiteral("一鸣"), QStringLiteral("嘉树"), QStringLiteral("梓豪"), QStringLiteral("承泽"),
    QStringLiteral("皓轩"), QStringLiteral("云帆"), QStringLiteral("景行"), QStringLiteral("子航")};
const QList<QString> GirlNames = {
    QStringLiteral("欣怡"), QStringLiteral("梓涵"), QStringLiteral("若汐"), QStringLiteral("一诺"),
    QStringLiteral("雨桐"), QStringLiteral("可馨"), QStringLiteral("诗琪"), QStringLiteral("佳怡"),
    QStringLiteral("安琪"), QStringLiteral("雅琪"), QStringLiteral("梓萱"), QStringLiteral("紫涵"),
    QStringLiteral("晓萌"), QStringLiteral("书瑶"), QStringLiteral("语嫣"), QStringLiteral("思琪"),
    QStringLiteral("乐萱"), QStringLiteral("芷若"), QStringLiteral("沐晴"), QStringLiteral("子衿")};
const QList<QString> Nicknames = {
    QStringLiteral("乐乐"), QStringLiteral("豆豆"), QStringLiteral("果果"), QStringLiteral("甜甜"),
    QStringLiteral("壮壮"), QStringLiteral("团团"), QStringLiteral("圆圆"), QStringLiteral("贝贝"),
    QStringLiteral("妞妞"), QStringLiteral("牛牛"), QStringLiteral("糖糖"), QStringLiteral("朵朵"),
    QStringLiteral("阳阳"), QStringLiteral("多多"), QStringLiteral("小宝"), QStringLiteral("笑笑")};
const QList<QString> MenNames = {
    QStringLiteral("建国"), QStringLiteral("志强"), QStringLiteral("海涛"), QStringLiteral("俊杰"),
    QStringLiteral("晓东"), QStringLiteral("国华"), QStringLiteral("文博"), QStringLiteral("立新"),
    QStringLiteral("振宇"), QStringLiteral("明辉"), QStringLiteral("宏伟"), QStringLiteral("永强"),
    QStringLiteral("鹏飞"), QStringLiteral("子健"), QStringLiteral("大勇"), QStringLiteral("春生")};
const QList<QString> WomenNames = {
    QStringLiteral("丽娟"), QStringLiteral("晓燕"), QStringLiteral("秀英"), QStringLiteral("美玲"),
    QStringLiteral("海燕"), QStringLiteral("雪梅"), QStringLiteral("婷婷"), QStringLiteral("春花"),
    QStringLiteral("慧敏"), QStringLiteral("玉兰"), QStringLiteral("静怡"), QStringLiteral("桂芳"),
    QStringLiteral("红霞"), QStringLiteral("小芸"), QStringLiteral("嘉欣"), QStringLiteral("素琴")};
// Five of the ten entries are empty, so under an even pick half the children get no food
// restriction.
const QList<QString> FoodRestrictions = {QString(),
                                         QString(),
                                         QString(),
                                         QString(),
                                         QString(),
                                         QStringLiteral("不吃辣"),
                                         QStringLiteral("牛奶过敏"),
                                         QStringLiteral("海鲜过敏"),
                                         QStringLiteral("不吃香菜"),
                                         QStringLiteral("鸡蛋过敏")};
const QList<QString> SickReasons = {
    QStringLiteral("发烧38.5度，在家休息"), QStringLiteral("感冒咳嗽，去医院复查"),
    QStringLiteral("肠胃不舒服，拉肚子"), QStringLiteral("出水痘，医生建议在家隔离一周"),
    QStringLiteral("嗓子发炎，需要打针")};
const QList<QString> PersonalReasons = {
    QStringLiteral("回老家探亲"), QStringLiteral("带孩子去打疫苗"),
    QStringLiteral("参加亲戚的婚礼"), QStringLiteral("家里有事，请假半天"),
    QStringLiteral("全家外出旅游")};
const QList<QString> ClassActivities = {
    QStringLiteral("今天户外活动玩了丢手绢，小朋友们跑得满头大汗，笑声停不下来！"),
    QStringLiteral("美术课上用秋天的落叶拼贴了一幅画，每一幅都很有想象力。"),
    QStringLiteral("科学小实验：让鸡蛋浮起来。孩子们看得目不转睛。"),
    QStringLiteral("今天学会了新儿歌《小星星》，回家可以请宝贝唱给您听哦。"),
    QStringLiteral("午饭吃得很香，自己收拾了碗筷，真棒！"),
    QStringLiteral("绘本阅读《猜猜我有多爱你》，大家都说最爱爸爸妈妈。"),
    QStringLiteral("体能游戏：钻山洞、过小桥，勇敢的小朋友一个都没有落下。"),
    QStringLiteral("种植角的小番茄发芽了，孩子们每天都来浇水。"),
    QStringLiteral("手工课做了彩色的纸灯笼，明天带回家给家人看。"),
    QStringLiteral("今天是值日生，帮老师分发了水杯，很有责任心。"),
    QStringLiteral("音乐律动课，孩子们跟着节奏跳起了小兔子舞。"),
    QStringLiteral("区角活动中和小伙伴一起搭了一座高高的积木城堡。")};
const QList<QString> FamilyPosts = {
    QStringLiteral("周末带宝贝去了动物园，第一次看到大熊猫，开心坏了。"),
    QStringLiteral("今天自己学会了穿鞋子，还教妹妹怎么扣扣子。"),
    QStringLiteral("晚上主动给爷爷奶奶讲了幼儿园学的故事。"),
    QStringLiteral("在家画了一幅全家福，说要送给老师。"),
    QStringLiteral("第一次自己骑小自行车，摔了一跤也没哭。"),
    QStringLiteral("和爸爸一起做了水果沙拉，吃得干干净净。"),
    QStringLiteral("去公园捡了好多树叶，说要带去幼儿园做手工。"),
    QStringLiteral("睡前自己刷牙洗脸，越来越独立了。")};
const QList<QString> Weathers = {QStringLiteral("晴"), QStringLiteral("多云"), QStringLiteral("阴"),
                                 QStringLiteral("小雨"), QStringLiteral("晴转多云")};
const QList<QString> PhotoSizes = {QStringLiteral("800x600"), QStringLiteral("600x800"),
                                   QStringLiteral("800x800"), QStringLiteral("960x540")};
// The two empty entries let some reviews carry no written suggestion.
const QList<QString> Suggestions = {QStringLiteral("老师很有耐心，孩子每天都盼着上幼儿园。"),
                                    QStringLiteral("希望午餐能多一些绿叶蔬菜。"),
                                    QStringLiteral("校车有时候会晚到十分钟左右，希望能准时一些。"),
                                    QStringLiteral("孩子回家会唱新学的儿歌了，谢谢老师！"),
                                    QStringLiteral("天气转凉，希望午睡时能帮孩子盖好被子。"),
                                    QStringLiteral("建议多组织一些户外活动。"),
                                    QString(),
                                    QString()};
const QList<QString> Replies = {QStringLiteral("感谢您的反馈，我们会继续努力！"),
                                QStringLiteral("已经和食堂沟通，下周起增加绿叶蔬菜的品种。"),
                                QStringLiteral("已提醒校车司机注意准时，给您带来不便深表歉意。"),
                                QStringLiteral("谢谢您的认可，我们会把您的鼓励转达给班级老师。")};

// One school-wide notice. Where kind is 0, broadcasts() sends it with no sender and no school id;
// the director sends every other kind. audience is passed on unchanged as text.
struct Notice {
    int kind;
    const char* audience;
    const char* title;
    const char* content;
};
const QList<Notice> SchoolNotices = {
    {0, "1", "系统通知", "系统将于本周六凌晨两点至四点升级维护，期间可能无法登录。"},
    {1, "1", "升旗仪式", "下周一早上八点举行升旗仪式，请小朋友们穿园服入园。"},
    {1, "1", "流感预防", "近期流感高发，请家长注意孩子保暖，发烧请在家休息并及时请假。"},
    {0, "1", "新功能上线", "成长记录现在可以按月份筛选啦，快去看看宝贝的成长足迹吧。"},
    {1, "2", "教师例会", "本周五下午三点在多功能厅召开全体教师会议，请准时参加。"},
    {1, "1", "家长开放日", "本月最后一个周五为家长开放日，欢迎家长来园观摩半日活动。"},
    {1, "1", "体检通知", "下周三全园幼儿体检，请当天早上不要给孩子吃早餐。"},
    {0, "1", "系统通知", "为了账号安全，请定期修改登录密码。"},
    {1, "2", "教研活动", "周三下午开展绘本教学教研活动，请各班主任准备一节示范课。"},
    {1, "1", "安全教育", "本周为安全教育周，请家长和孩子一起学习防火防溺水知识。"},
    {1, "1", "亲子运动会", "亲子运动会将于下月初举行，报名表请在班级群领取。"},
    {0, "1", "系统通知", "家长可以在“我的”里查看学校通讯录，方便联系老师。"},
    {1, "2", "消防演练", "下周二上午十点进行消防演练，请各班老师提前组织幼儿熟悉疏散路线。"},
    {1, "1", "放假通知", "根据上级通知，元旦放假三天，请家长合理安排。"},
    {1, "1", "接送提醒", "离园时请家长凭接送卡接孩子，如有他人代接请提前告知班主任。"},
    {0, "1", "系统通知", "请假功能已支持半天假，欢迎使用。"},
    {1, "1", "食谱更新", "本月起食谱按季节调整，每周食谱可在首页查看。"},
    {1, "2", "教师培训", "周六上午有幼儿急救培训，请各位老师自愿报名。"},
    {0, "1", "系统通知", "推送设置现在可以单独关闭某一类消息。"},
    {1, "1", "秋游活动", "秋游活动定于下周四，去植物园，请家长为孩子准备好水壶和小零食。"},
    {0, "1", "系统通知", "成长记录的照片现在支持高清查看。"},
    {1, "1", "兴趣班报名", "下学期兴趣班开始报名：美术、舞蹈、围棋，请在班主任处登记。"}};
const QList<QString> ClassNotices = {
    QStringLiteral("明天请带一件秋天的树叶来幼儿园做手工。"),
    QStringLiteral("本周五是班级生日会，欢迎家长为孩子准备小礼物。"),
    QStringLiteral("天气转凉，请给孩子带一套备用衣服放在幼儿园。"),
    QStringLiteral("下周一开始午睡时间调整为十二点半至两点半。"),
    QStringLiteral("请家长检查孩子的指甲，及时修剪。"),
    QStringLiteral("明天户外写生，请给孩子穿运动鞋。"),
    QStringLiteral("本周的主题活动是“我的家”，请和孩子一起准备一张全家福。"),
    QStringLiteral("班级图书角在募集绘本，欢迎家长捐赠。")};

// Plan of one class. size is the number of children pupils() fills the class up to, counting
// children added before it.
struct RoomPlan {
    const char* name;
    int age; // 0 youngest year, 2 oldest
    int size;
};
// The order matters: index 0 receives the demo teacher and the demo child, index 2 the teacher and
// child still waiting for approval, index 4 the demo sibling.
const QList<RoomPlan> Rooms = {{"小一班", 0, 20}, {"小二班", 0, 19}, {"中一班", 1, 21},
                               {"中二班", 1, 20}, {"大一班", 2, 20}, {"大二班", 2, 18}};

// Left-pads with zeros to five characters, e.g. "42" becomes "00042". Longer ids are returned
// unchanged.
QString pad5(const QString& id) {
    return id.rightJustified(5, QLatin1Char('0'));
}

// Join code "YG", one kind digit and the padded id: the garden with id "1" gets "YG000001".
// Teachers use kind '0', classes '1', children '2'.
QString codeWith(char kind, const QString& id) {
    return QStringLiteral("YG") + QLatin1Char(kind) + pad5(id);
}

// Runs each step of the demo once, in the order build() calls them. Steps share the half-built
// school s, the generator and the ids recorded in the fields below.
class Builder {
public:
    // The clock is handed to DemoSchool, which answers nowSeconds() and today() from it. entryYear
    // is the year the current school year began: a date from September on counts as this year, one
    // from January to August as the year before.
    explicit Builder(std::function<QDateTime()> clock)
        : s(std::move(clock))
        , random(Seed) {
        now = s.nowSeconds();
        today = s.today();
        const QDate date = s.dateOf(now);
        entryYear = date.month() >= 9 ? date.year() : date.year() - 1;
    }

    // The order is required. school() sets garden, which person() copies into every user. rooms()
    // fills roomIds, which place() and demoFamily() index. demoFamily() runs before pupils() so
    // the demo children count toward class sizes and their names stay unique. Leaves come before
    // liveRecords(), which skips children on leave.
    DemoSchool build() {
        fixedLists();
        school();
        const QString director =
            person(QStringLiteral("0"), QStringLiteral("王丽华"), "2",
                   QStringLiteral("13800000001"), QStringLiteral("director.png"));
        const QString teacher =
            person(QStringLiteral("1"), QStringLiteral("李晓静"), "2",
                   QStringLiteral("13800000002"), QStringLiteral("teacher.png"));
        const QString parent = person(QStringLiteral("2"), QStringLiteral("张伟"), "1",
                                      QStringLiteral("13800000003"), QStringLiteral("parent.png"));
        // The director is made a school member and approved here; the garden records the
        // director's uid, which broadcasts() later uses as sender.
        DemoSchool::User* d = s.user(director);
        d->schoolId = garden;
        d->auditStatus = QStringLiteral("1");
        d->address = QStringLiteral("北京市海淀区中关村南大街12号");
        s.garden(garden)->directorUid = director;
        rooms();
        // The demo teacher takes job "1" in the first class, which is why teachers() starts that
        // class at job "2".
        place(teacher, roomIds.at(0), QStringLiteral("1"));
        s.user(teacher)->address = QStringLiteral("北京市海淀区学院路8号");
        teachers();
        demoFamily(parent);
        pupils();
        for (const QString& roomId : roomIds)
            s.timetables.insert(roomId, timetable());
        leaves();
        liveRecords();
        growth();
        reviews();
        broadcasts();
        // The school is moved out, so the Builder must not be used after build().
        return std::move(s);
    }

private:
    // The school being filled. Its lists are appended to and sorted in place by each step.
    DemoSchool s;
    DemoRandom random;
    // now is the clock's current second. today is the second given by s.today(); it is used as the
    // earliest moment of the current day.
    qint64 now = 0;
    qint64 today = 0;
    // Year the current school year began, from which class grades and birth years are counted.
    int entryYear = 0;
    QString garden;
    QStringList roomIds;
    // Ids of the demo family's two children, excluded from random leaves and given fixed posts,
    // leaves and reviews.
    QString demoChild;
    QString demoSibling;
    // Running number that keeps every generated photo name distinct.
    int photoNumber = 0;

    // Given hour and minute on the calendar day that lies days before today: daysAgo(1, 20, 40) is
    // yesterday at 20:40.
    qint64 daysAgo(int days, int hour = 0, int minute = 0) const {
        return s.secondsOf(s.dateOf(today).addDays(-days), QTime(hour, minute));
    }
    // A time earlier today, never later than now.
    qint64 earlierToday(int minutesBefore) const {
        // Shortly after midnight, now minus 170 minutes would fall on yesterday, so the result is
        // clamped to today.
        return std::max(today, now - qint64(minutesBefore) * 60);
    }
    // Qt numbers Monday as 1, so days 1 to 5 are Monday to Friday.
    bool isWeekday(qint64 day) const { return s.dateOf(day).dayOfWeek() <= 5; }
    // Nothing of the demo happened in the future.
    qint64 past(qint64 at) const { return std::min(at, now - 300); }

    // Adds a user and returns its new uid. Across build() identity "0" is the director, "1" a
    // teacher and "2" a family member; only identity "2" gets a random home address here. Without
    // a mobile, one is made from the uid: identity "2" with uid "42" gives "139" + "000" + "00042"
    // = "13900000042". Every user shares the same password hash, and the token and default picture
    // name derive from the uid.
    QString person(const QString& identity, const QString& name, const char* gender,
                   const QString& mobile = QString(), const QString& picture = QString()) {
        DemoSchool::User u;
        u.uid = s.nextId(QStringLiteral("user"));
        u.identity = identity;
        u.name = name;
        u.gender = QString::fromLatin1(gender);
        // Eleven digits: "1", the network, "000" and the uid ("%1000%2" would read as %10).
        u.mobile = mobile.isEmpty()
                       ? QStringLiteral("1%1%2")
                             .arg(identity == QLatin1String("1") ? 37 : 39)
                             .arg(QStringLiteral("000") + u.uid.rightJustified(5, QLatin1Char('0')))
                       : mobile;
        u.telephone = u.mobile;
        u.passwordHash = DemoSchoolBuilder::passwordHash();
        u.token = QStringLiteral("sandbox-token-") + u.uid;
        u.headIcon = picture.isEmpty() ? QStringLiteral("person-%1.png").arg(u.uid) : picture;
        u.provinceId = QStringLiteral("2");
        u.cityId = QStringLiteral("52");
        u.schoolId = garden;
        if (identity == QLatin1String("2"))
            u.address =
                QStringLiteral("北京市海淀区%1小区%2号楼")
                    .arg(random.pick(QList<QString>{QStringLiteral("阳光"), QStringLiteral("锦绣"),
                                                    QStringLiteral("翠湖"), QStringLiteral("花园"),
                                                    QStringLiteral("枫林")}))
                    .arg(random.between(1, 18));
        s.users.append(u);
        return u.uid;
    }

    // Assigns a user to a class and job. auditStatus "1" is approved, "0" still waiting.
    void place(const QString& uid, const QString& roomId, const QString& jobId,
               bool approved = true) {
        DemoSchool::User* u = s.user(uid);
        u->classId = roomId;
        u->jobId = jobId;
        u->auditStatus = approved ? QStringLiteral("1") : QStringLiteral("0");
    }

    // Sets the shared lookup tables: relation kinds, jobs, the region tree and the five-day menu.
    void fixedLists() {
        s.relationKinds = {{"1", "爸爸"}, {"2", "妈妈"}, {"3", "爷爷"}, {"4", "奶奶"},
                           {"5", "外公"}, {"6", "外婆"}, {"7", "其他"}};
        s.jobs = {{"1", "班主任"}, {"2", "配班老师"}, {"3", "保育员"}, {"4", "生活老师"}};
        // Provinces hang below the root "1"; each city below its province, each county below
        // its city.
        const QList<QPair<QString, QList<QPair<QString, QStringList>>>> tree = {
            {"北京市", {{"北京市", {"东城区", "西城区", "朝阳区", "海淀区", "丰台区"}}}},
            {"上海市", {{"上海市", {"黄浦区", "徐汇区", "浦东新区"}}}},
            {"广东省",
             {{"广州市", {"天河区", "越秀区", "海珠区"}}, {"深圳市", {"南山区", "福田区"}}}},
            {"浙江省", {{"杭州市", {"西湖区", "上城区", "滨江区"}}, {"宁波市", {"鄞州区"}}}},
            {"四川省", {{"成都市", {"武侯区", "锦江区", "高新区"}}}},
            {"江苏省", {{"南京市", {"玄武区", "鼓楼区"}}, {"苏州市", {"姑苏区", "工业园区"}}}}};
        // Ids are handed out in tree order: provinces from 2, cities from 52, counties from 501
        // because county is incremented before use. Beijing is therefore province 2, its city 52
        // and its fourth county 504, the ids school() and person() use.
        int province = 2;
        int city = 52;
        int county = 500;
        for (const auto& p : tree) {
            const QString provinceId = QString::number(province++);
            s.regions.append({provinceId, QStringLiteral("1"), p.first});
            for (const auto& c : p.second) {
                const QString cityId = QString::number(city++);
                s.regions.append({cityId, provinceId, c.first});
                for (const QString& name : c.second)
                    s.regions.append({QString::number(++county), cityId, name});
            }
        }
        const QList<QStringList> meals = {
            {"牛奶、鸡蛋、小花卷", "苹果块", "米饭、番茄炒蛋、清炒西兰花、紫菜蛋花汤", "香蕉",
             "小米南瓜粥、豆沙包"},
            {"豆浆、菜肉包子", "梨块", "二米饭、土豆烧牛肉、炒油麦菜、冬瓜汤", "酸奶",
             "西红柿鸡蛋面"},
            {"小米粥、鸡蛋饼", "橘子", "米饭、清蒸鱼块、蒜蓉菠菜、萝卜排骨汤", "饼干",
             "玉米、红薯、蔬菜粥"},
            {"牛奶燕麦、蒸鸡蛋糕", "火龙果", "扬州炒饭、鸡翅、白灼生菜、丝瓜蛋汤", "葡萄干",
             "馄饨"},
            {"八宝粥、奶黄包", "猕猴桃", "米饭、宫保鸡丁、木耳炒白菜、海带汤", "牛奶", "三鲜水饺"}};
        // The cookbook is keyed by weekday, 1 for Monday to 5 for Friday, each day holding its
        // five meals under the keys the JSON object names.
        for (int weekday = 1; weekday <= 5; ++weekday) {
            const QStringList& m = meals.at(weekday - 1);
            s.cookbook.insert(weekday, QJsonObject{{"breakFast", m.at(0)},
                                                   {"morningMeal", m.at(1)},
                                                   {"lunch", m.at(2)},
                                                   {"afterMeal", m.at(3)},
                                                   {"tea", m.at(4)}});
        }
    }

    // Creates the one garden and stores its id in garden, which every later user, class and route
    // refers to. Its founding date is six years before today, and both bus routes belong to it.
    // Each stop lists a morning and an afternoon time.
    void school() {
        DemoSchool::Garden g;
        g.id = garden = s.nextId(QStringLiteral("school"));
        g.name = QStringLiteral("阳光幼儿园");
        g.headIcon = QStringLiteral("school-%1.png").arg(g.id);
        g.schoolImg = QStringLiteral("banner-%1.png").arg(g.id);
        g.phoneAreaCode = QStringLiteral("010");
        g.phoneNum = QStringLiteral("62758899");
        g.directorName = QStringLiteral("王丽华");
        g.directorPhone = QStringLiteral("13800000001");
        g.isOpen = true;
        g.financialName = QStringLiteral("孙丽");
        g.financialPhone = QStringLiteral("13600000021");
        g.doctorName = QStringLiteral("周敏");
        g.doctorPhone = QStringLiteral("13600000022");
        g.address = QStringLiteral("北京市海淀区中关村南大街12号");
        g.provinceId = QStringLiteral("2");
        g.cityId = QStringLiteral("52");
        g.areaId = QStringLiteral("504");
        g.createdAt = s.secondsOf(s.dateOf(today).addYears(-6));
        g.busManagerName = QStringLiteral("赵建军");
        g.busManagerPhone = QStringLiteral("13600000088");
        g.intro = QStringLiteral(
            "阳光幼儿园创办于六年前，是一所环境优美、设施齐全的全日制幼儿园。园内设小、中、大"
            "三个年级共六个班，拥有宽敞的户外活动场地、种植园和绘本馆。\n\n我们秉承“快乐成长，"
            "健康每一天”的理念，以游戏为基本活动，注重培养孩子良好的生活习惯、探索精神和与人"
            "交往的能力。每日食谱由保健医生和营养师共同制定，两条校车线路覆盖周边主要小区。\n\n"
            "欢迎家长随时来园参观交流。");
        g.teacherCode = codeWith('0', g.id);
        s.gardens.append(g);
        s.busRoutes = {
            {garden,
             QStringLiteral("一号线（东线）"),
             {{QStringLiteral("阳光小区东门"), QStringLiteral("07:20"), QStringLiteral("17:20")},
              {QStringLiteral("锦绣家园"), QStringLiteral("07:30"), QStringLiteral("17:10")},
              {QStringLiteral("中关村南站"), QStringLiteral("07:40"), QStringLiteral("17:00")},
              {QStringLiteral("海淀黄庄"), QStringLiteral("07:50"), QStringLiteral("16:50")},
              {QStringLiteral("阳光幼儿园"), QStringLiteral("08:00"), QStringLiteral("16:40")}}},
            {garden,
             QStringLiteral("二号线（西线）"),
             {{QStringLiteral("翠湖花园"), QStringLiteral("07:15"), QStringLiteral("17:25")},
              {QStringLiteral("枫林小区北门"), QStringLiteral("07:28"), QStringLiteral("17:12")},
              {QStringLiteral("人民大学西门"), QStringLiteral("07:42"), QStringLiteral("16:58")},
              {QStringLiteral("阳光幼儿园"), QStringLiteral("08:00"), QStringLiteral("16:40")}}}};
    }

    // Adds one class per plan, in plan order, so roomIds.at(i) always matches Rooms.at(i). The
    // grade is the entry year minus the plan's age, so the youngest classes show entryYear and the
    // oldest entryYear - 2.
    void rooms() {
        for (const RoomPlan& plan : Rooms) {
            DemoSchool::Room r;
            r.id = s.nextId(QStringLiteral("class"));
            r.schoolId = garden;
            r.name = QString::fromUtf8(plan.name);
            r.grade = QString::number(entryYear - plan.age);
            r.parentCode = codeWith('1', r.id);
            s.classes.append(r);
            roomIds.append(r.id);
        }
    }

    // A random surname joined to a given name from the men's or the women's list.
    QString adultName(bool man) {
        return random.pick(Surnames) + random.pick(man ? MenNames : WomenNames);
    }

    void teachers() {
        // Two or three teachers a class; the demo teacher already leads the first class, and a
        // newcomer of the third class still waits for the director.
        const QList<int> counts = {2, 2, 3, 2, 3, 2};
        // Jobs follow each teacher's place in the class: in the first class n + 2 gives jobs 2 and
        // 3, elsewhere n + 1 gives 1, 2 and, for a third teacher, 3. One in ten teachers is a man.
        for (int i = 0; i < roomIds.size(); ++i) {
            for (int n = 0; n < counts.at(i); ++n) {
                const bool man = random.chance(10);
                const QString uid = person(QStringLiteral("1"), adultName(man), man ? "1" : "2");
                // Only the third teacher of the third class is left waiting for approval.
                const bool waiting = i == 2 && n == 2;
                const int job = i == 0 ? n + 2 : n + 1;
                place(uid, roomIds.at(i), QString::number(job), !waiting);
                s.user(uid)->address = QStringLiteral("北京市海淀区");
            }
        }
    }

    // Birth timestamp of a child of the given plan age: the year is entryYear - age - 3, so a
    // youngest-class child was born three years before the entry year. With daysAhead of zero or
    // more, the child's birthday falls daysAhead days after today; a day that year lacks, such as
    // 29 February, moves to the 28th. Otherwise any of the first 365 days of the year is drawn.
    qint64 birthdayFor(int age, int daysAhead = -1) {
        const int year = entryYear - age - 3;
        QDate date;
        if (daysAhead >= 0) {
            const QDate soon = s.dateOf(today).addDays(daysAhead);
            date = QDate(year, soon.month(), soon.day());
            if (!date.isValid())
                date = QDate(year, soon.month(), 28);
        } else {
            date = QDate(year, 1, 1).addDays(random.between(0, 364));
        }
        return s.secondsOf(date);
    }

    // Adds a child to a class with a random nickname and food restriction, approved (status "1")
    // and with firstParent as its main parent, and returns its id. The family code is built from
    // the child id.
    QString addChild(const QString& name, const char* gender, const QString& roomId, int age,
                     const QString& firstParent, int birthdayAhead = -1) {
        DemoSchool::Child c;
        c.id = s.nextId(QStringLiteral("child"));
        c.name = name;
        c.aliasName = random.pick(Nicknames);
        c.gender = QString::fromLatin1(gender);
        c.birthday = birthdayFor(age, birthdayAhead);
        c.foodProhibited = random.pick(FoodRestrictions);
        c.headIcon = QStringLiteral("child-%1.png").arg(c.id);
        c.classId = roomId;
        c.status = QStringLiteral("1");
        c.parentId = firstParent;
        c.familyCode = codeWith('2', c.id);
        s.children.append(c);
        return c.id;
    }

    // Links a user to a child with a relation code. A user whose current child is still "0" takes
    // this child as current child and its class, so the first child joined stays current for a
    // parent of two.
    void join(const QString& childId, const QString& uid, const QString& relation,
              bool approved = true) {
        s.members.append({s.nextId(QStringLiteral("member")), childId, uid, relation, approved});
        DemoSchool::User* u = s.user(uid);
        if (u->nowChildId == QLatin1String("0")) {
            u->nowChildId = childId;
            u->classId = s.child(childId)->classId;
        }
    }

    // The demo parent is father of both demo children and joins the first class child first, so
    // that child becomes the parent's current child. The first child's birthday is five days
    // ahead. The mother joins both children, the grandfather only one.
    void demoFamily(const QString& parent) {
        demoChild = addChild(QStringLiteral("张子轩"), "1", roomIds.at(0), 0, parent, 5);
        demoSibling = addChild(QStringLiteral("张雨桐"), "2", roomIds.at(4), 2, parent);
        s.child(demoChild)->aliasName = QStringLiteral("轩轩");
        s.child(demoChild)->foodProhibited = QStringLiteral("芒果过敏");
        s.child(demoSibling)->aliasName = QStringLiteral("桐桐");
        join(demoChild, parent, QStringLiteral("1"));
        join(demoSibling, parent, QStringLiteral("1"));
        const QString mother = person(QStringLiteral("2"), QStringLiteral("陈静"), "2");
        const QString grandpa = person(QStringLiteral("2"), QStringLiteral("张建国"), "1");
        const QString grandma = person(QStringLiteral("2"), QStringLiteral("刘秀英"), "2");
        join(demoChild, mother, QStringLiteral("2"));
        join(demoSibling, mother, QStringLiteral("2"));
        join(demoChild, grandpa, QStringLiteral("3"));
        // The grandmother still waits for the father's approval.
        join(demoChild, grandma, QStringLiteral("4"), false);
    }

    // Fills each class up to its planned size. The name set starts with the demo children's names
    // so no other child shares them; a drawn name already taken is dropped and drawn again. The
    // father always carries the child's surname. fatherFirst decides whether father or mother is
    // the child's main parent and joins first; the other parent joins seven times in ten.
    void pupils() {
        QSet<QString> names = {QStringLiteral("张子轩"), QStringLiteral("张雨桐")};
        for (int i = 0; i < roomIds.size(); ++i) {
            const QString roomId = roomIds.at(i);
            const RoomPlan& plan = Rooms.at(i);
            // The count starts from children already in the class, so the first and fifth classes
            // include the demo children in their size.
            int size = int(s.childrenOf(roomId).size());
            int index = 0;
            while (size < plan.size) {
                const bool boy = random.chance(50);
                const QString surname = random.pick(Surnames);
                const QString name = surname + random.pick(boy ? BoyNames : GirlNames);
                if (names.contains(name))
                    continue;
                names.insert(name);
                const bool fatherFirst = random.chance(55);
                const QString father =
                    person(QStringLiteral("2"), surname + random.pick(MenNames), "1");
                const QString mother = person(QStringLiteral("2"), adultName(false), "2");
                // A few birthdays of the first class fall in the next two weeks.
                const int ahead = i == 0 && index == 1 ? 0 : (i == 0 && index == 2 ? 9 : -1);
                const QString childId = addChild(name, boy ? "1" : "2", roomId, plan.age,
                                                 fatherFirst ? father : mother, ahead);
                if (fatherFirst) {
                    join(childId, father, QStringLiteral("1"));
                    if (random.chance(70))
                        join(childId, mother, QStringLiteral("2"));
                } else {
                    join(childId, mother, QStringLiteral("2"));
                    if (random.chance(70))
                        join(childId, father, QStringLiteral("1"));
                }
                // Relation kinds 3 to 6 are the four grandparents of relationKinds; 3 and 5 are
                // the men. Such an elder joins approved four times in five.
                if (random.chance(15)) {
                    const int kind = random.between(3, 6);
                    const bool man = kind == 3 || kind == 5;
                    const QString elder =
                        person(QStringLiteral("2"), adultName(man), man ? "1" : "2");
                    join(childId, elder, QString::number(kind), random.chance(80));
                }
                // The newest child of the first and third class waits for the teacher.
                if ((i == 0 || i == 2) && size + 1 == plan.size)
                    s.child(childId)->status = QStringLiteral("0");
                ++size;
                ++index;
            }
        }
    }

    // One week of lessons: each weekday has two morning lessons and one or two afternoon ones,
    // drawn from the pool with repeats allowed. Each entry records the day, whether it is a
    // morning lesson, a name and a description.
    QList<DemoSchool::Lesson> timetable() {
        const QList<QPair<QString, QString>> pool = {
            {"语言", "看图讲故事，学说完整的句子"}, {"数学", "认识数字1到10，学习简单的分类"},
            {"科学", "观察植物的生长，认识四季"},   {"美术", "用蜡笔和水彩表现身边的事物"},
            {"音乐", "学唱儿歌，跟着节奏拍手"},     {"体育", "跑跳、平衡和钻爬练习"},
            {"社会", "认识家庭和幼儿园里的人"},     {"健康", "养成洗手、喝水的好习惯"},
            {"英语", "儿歌和游戏中认识颜色与动物"}, {"绘本阅读", "老师带读绘本，自由阅读"},
            {"户外活动", "滑梯、沙池和自由游戏"},   {"手工", "剪纸、折纸和黏土"}};
        QList<DemoSchool::Lesson> week;
        for (int day = 1; day <= 5; ++day) {
            const int morning = 2;
            const int afternoon = random.between(1, 2);
            for (int n = 0; n < morning + afternoon; ++n) {
                const auto& lesson = random.pick(pool);
                week.append({day, n < morning, lesson.first, lesson.second});
            }
        }
        return week;
    }

    // The first approved teacher of the class, in the order teachersOf returns them, or nullptr
    // when none is approved.
    const DemoSchool::User* firstTeacher(const QString& roomId) const {
        for (const DemoSchool::User* t : s.teachersOf(roomId)) {
            if (t->auditStatus == QLatin1String("1"))
                return t;
        }
        return nullptr;
    }

    // Adds one leave. type is "1" for sick and "0" for personal; isFever is "0" only for a sick
    // leave with fever and "1" otherwise. A read leave is marked read only if the class has an
    // approved teacher, who reads it an hour after it was asked, but not later than now.
    void addLeave(const DemoSchool::Child& c, bool sick, bool fever, qint64 created, qint64 start,
                  qint64 end, bool read) {
        DemoSchool::Leave l;
        l.id = s.nextId(QStringLiteral("leave"));
        l.sid = l.id.toInt();
        l.childId = c.id;
        l.classId = c.classId;
        l.parentUid = c.parentId;
        l.type = sick ? QStringLiteral("1") : QStringLiteral("0");
        l.isFever = sick && fever ? QStringLiteral("0") : QStringLiteral("1");
        l.reason = random.pick(sick ? SickReasons : PersonalReasons);
        l.createdAt = created;
        l.start = start;
        l.end = end;
        if (read) {
            if (const DemoSchool::User* t = firstTeacher(c.classId)) {
                l.read = true;
                l.readAt = std::min(now, created + 3600);
                l.readerUid = t->uid;
            }
        }
        s.leaves.append(l);
    }

    // Only approved children outside the demo family get random leaves. For each class: two or
    // three children away today, two more in classes of more than twelve, one leave for tomorrow
    // in the first class, then a history over the last two months. The demo child's own history
    // follows, and the list ends newest first.
    void leaves() {
        for (const QString& roomId : roomIds) {
            QList<const DemoSchool::Child*> inClass;
            for (const DemoSchool::Child* c : s.childrenOf(roomId)) {
                if (c->status == QLatin1String("1") && c->id != demoChild && c->id != demoSibling)
                    inClass.append(c);
            }
            // Today: every child away today has a note asked today, as a school's day begins:
            // a sick child with fever (asked at dawn, not read yet), two days of personal
            // leave (read), and in some classes an afternoon off asked this morning.
            const int away = random.between(2, 3);
            for (int n = 0; n < away && n < inClass.size(); ++n) {
                // Children are taken five apart: n = 0, 1, 2 picks indexes 0, 5 and 10 when the
                // class has eleven or more, wrapping around in a smaller one.
                const DemoSchool::Child& c = *inClass.at(n * 5 % inClass.size());
                if (n == 0)
                    addLeave(c, true, true, earlierToday(170), today, today + Day, false);
                else if (n == 1)
                    addLeave(c, false, false, earlierToday(150), today, today + 2 * Day, true);
                else
                    addLeave(c, false, false, earlierToday(95), today + Day / 2, today + Day,
                             false);
            }
            // A cold and a family trip as well, so the school's day runs over more than one
            // page of the director's list.
            if (inClass.size() > 12) {
                addLeave(*inClass.at(3), true, false, earlierToday(160), today, today + Day, true);
                addLeave(*inClass.at(12), false, false, earlierToday(140), today, today + 3 * Day,
                         true);
            }
            // Asked last night for tomorrow.
            if (roomId == roomIds.first() && inClass.size() > 7)
                addLeave(*inClass.at(7), false, false, daysAgo(1, 20, 40), today + Day,
                         today + 2 * Day, false);
            // The last two months.
            for (const DemoSchool::Child* c : inClass) {
                // About a third of the children get leaves, and of those about three in ten get
                // two. Each leave starts 4 to 60 days ago, lasts 1 to 3 days and was asked at
                // 20:00 the evening before its start.
                const int times = random.chance(35) ? (random.chance(30) ? 2 : 1) : 0;
                for (int t = 0; t < times; ++t) {
                    const int back = random.between(4, 60);
                    const qint64 start = daysAgo(back);
                    const int length = random.between(1, 3);
                    addLeave(*c, random.chance(50), random.chance(40), daysAgo(back + 1, 20), start,
                             start + length * Day, random.chance(90));
                }
            }
        }
        // Taken by value before addLeave appends to s.leaves.
        const DemoSchool::Child demo = *s.child(demoChild);
        const QList<int> back = {50, 38, 27, 15, 6};
        for (int n = 0; n < back.size(); ++n) {
            const qint64 start = daysAgo(back.at(n));
            const bool halfDay = n == 3;
            // Leaves 50, 27 and 6 days ago are sick (the first with fever), 38 days ago lasts two
            // days, 15 days ago is a half day; each was asked at 21:00 the evening before.
            addLeave(demo, n % 2 == 0, n == 0, daysAgo(back.at(n) + 1, 21), start,
                     start + (halfDay ? Day / 2 : Day * (n == 1 ? 2 : 1)), true);
        }
        // Newest request first, the order the lists show.
        std::sort(s.leaves.begin(), s.leaves.end(),
                  [](const auto& a, const auto& b) { return a.createdAt > b.createdAt; });
    }

    // Value text for one daily record type. Type 1 draws 1 to 4 evenly; 3 is "1" 85% of the time,
    // 5 and 7 90%. Types 4, 6 and 8 fall to the default.
    QString recordValue(int type) {
        switch (type) {
        case 1:
            return QString::number(random.between(1, 4));
        case 2: {
            // 2 none, 0 normal, 1 diarrhoea: the codes the entry screen sends.
            const int roll = random.between(1, 100);
            // Rolls 1 to 60 give "0", 61 to 96 "2" and 97 to 100 "1".
            return roll <= 60 ? QStringLiteral("0")
                              : (roll <= 96 ? QStringLiteral("2") : QStringLiteral("1"));
        }
        case 3:
            return random.chance(85) ? QStringLiteral("1") : QStringLiteral("0");
        case 5:
        case 7:
            return random.chance(90) ? QStringLiteral("1") : QStringLiteral("0");
        default: {
            const int roll = random.between(1, 100);
            // Weights 5%, 35%, 35% and 25% for 1 to 4: a roll of 40 gives 2, 41 gives 3.
            return QString::number(roll <= 5 ? 1 : (roll <= 40 ? 2 : (roll <= 75 ? 3 : 4)));
        }
        }
    }

    // Writes daily records for each approved child from Monday of last week through today. Weekend
    // days are skipped unless they are today, and so are days a child is on leave, which is why
    // leaves() must run first.
    void liveRecords() {
        const QDate todayDate = s.dateOf(today);
        // 1 - dayOfWeek - 7 days back is Monday of the week before: on a Wednesday (3) that is 9
        // days back.
        const QDate lastMonday = todayDate.addDays(1 - todayDate.dayOfWeek() - 7);
        for (QDate date = lastMonday; date <= todayDate; date = date.addDays(1)) {
            const qint64 day = s.secondsOf(date);
            const bool isToday = day == today;
            if (!isToday && !isWeekday(day))
                continue;
            for (const DemoSchool::Child& c : std::as_const(s.children)) {
                if (c.status != QLatin1String("1") || s.isOnLeave(c.id, day))
                    continue;
                for (int type = 1; type <= 8; ++type) {
                    // This morning: breakfast, the morning snack and water are in, and the
                    // toilet for some.
                    if (isToday && type != 4 && type != 5 && type != 1 &&
                        !(type == 2 && random.chance(60)))
                        continue;
                    s.setLiveRecord(c.id, day, type, recordValue(type));
                }
            }
        }
    }

    // Name of the form "photo-<number>-<width>x<height>.png"; post() reads the size back out of
    // it.
    QString photo() {
        return QStringLiteral("photo-%1-%2.png").arg(++photoNumber).arg(random.pick(PhotoSizes));
    }

    // Adds one growth post. parentHood holds "0" for a teacher and the family relation otherwise.
    // The time is clamped into the past.
    void post(const QString& childId, const QString& author, const QString& hood,
              const QString& content, const QString& picture, qint64 at, const QString& weather,
              const QString& temperature) {
        DemoSchool::GrowPost p;
        p.id = s.nextId(QStringLiteral("post"));
        p.childId = childId;
        p.authorUid = author;
        p.parentHood = hood;
        p.content = content;
        p.createdAt = past(at);
        p.weather = weather;
        p.temperature = temperature;
        if (!picture.isEmpty()) {
            p.img = picture;
            // From "photo-7-800x600.png", the section from the second dash is "800x600.png";
            // dropping ".png" leaves "800x600", which splits into width "800" and height "600".
            const QStringList size =
                picture.section(QLatin1Char('-'), 2).chopped(4).split(QLatin1Char('x'));
            p.imgWidth = size.value(0);
            p.imgHeight = size.value(1);
        }
        s.posts.append(p);
    }

    // For each class with an approved teacher and approved children, the teacher posts a set of
    // class activities and each family posts its own. The demo child gets twelve of each, a week
    // apart, as its feed. All posts end sorted newest first.
    void growth() {
        for (int i = 0; i < roomIds.size(); ++i) {
            const QString roomId = roomIds.at(i);
            QList<const DemoSchool::Child*> inClass;
            for (const DemoSchool::Child* c : s.childrenOf(roomId)) {
                if (c->status == QLatin1String("1"))
                    inClass.append(c);
            }
            const DemoSchool::User* teacher = firstTeacher(roomId);
            if (!teacher || inClass.isEmpty())
                continue;
            const QString author = teacher->uid;
            // Class activities, each posted for a handful of children.
            const int activities = i == 0 ? 12 : 4;
            for (int a = 0; a < activities; ++a) {
                // Activity a lies a weeks back plus up to four days, between 10:00 and 16:59.
                const qint64 at = daysAgo(a * 7 + random.between(0, 4), random.between(10, 16),
                                          random.between(0, 59));
                // Classes start the activity list at different points, so neighbouring classes
                // show different texts in the same week.
                const QString content = ClassActivities.at((a + i) % ClassActivities.size());
                const QString picture = random.chance(80) ? photo() : QString();
                const QString weather = random.pick(Weathers);
                const QString temperature = QStringLiteral("%1℃").arg(random.between(8, 24));
                QSet<QString> chosen;
                // Each activity shares one text, picture, time and weather across three to six
                // distinct children; in the first class the demo child is always among them.
                if (i == 0)
                    chosen.insert(demoChild);
                const int count = random.between(3, 6);
                while (chosen.size() < count)
                    chosen.insert(random.pick(inClass)->id);
                for (const DemoSchool::Child* c : inClass) {
                    if (chosen.contains(c->id))
                        post(c->id, author, QStringLiteral("0"), content, picture, at, weather,
                             temperature);
                }
            }
            // The families' own posts.
            for (const DemoSchool::Child* c : inClass) {
                // Every third family post (n = 2, 5, 8...) comes from the second family member
                // when there is one, the rest from the first.
                const int count = c->id == demoChild ? 12 : random.between(0, 2);
                const QList<const DemoSchool::Member*> family = s.familyOf(c->id);
                for (int n = 0; n < count; ++n) {
                    const DemoSchool::Member* m =
                        family.at(n % 3 == 2 && family.size() > 1 ? 1 : 0);
                    const int back =
                        c->id == demoChild ? n * 7 + random.between(1, 5) : random.between(0, 80);
                    post(c->id, m->uid, m->relation, random.pick(FamilyPosts),
                         random.chance(70) ? photo() : QString(),
                         daysAgo(back, random.between(18, 21), random.between(0, 59)),
                         random.pick(Weathers), QStringLiteral("%1℃").arg(random.between(8, 24)));
                    // A family post of the last days still waits for the teacher's eye.
                    if (back <= 2)
                        s.child(c->id)->readStatus = 1;
                }
            }
        }
        std::sort(s.posts.begin(), s.posts.end(),
                  [](const auto& a, const auto& b) { return a.createdAt > b.createdAt; });
    }

    // Adds reviews for the three months before the current one. The demo child reviews every
    // month, other approved children six times in ten. Each review is written by the child's first
    // family member between the 1st and 5th of its month in the evening.
    void reviews() {
        const QDate thisMonth = s.dateOf(s.monthStart(now));
        for (int back = 3; back >= 1; --back) {
            const QDate month = thisMonth.addMonths(-back);
            for (const DemoSchool::Child& c : std::as_const(s.children)) {
                if (c.status != QLatin1String("1"))
                    continue;
                const bool demo = c.id == demoChild;
                if (!demo && !random.chance(60))
                    continue;
                const DemoSchool::Member* first = s.familyOf(c.id).value(0);
                DemoSchool::Review r;
                r.id = s.nextId(QStringLiteral("review"));
                r.childId = c.id;
                r.parentUid = first->uid;
                r.relation = first->relation;
                r.suggestion = random.pick(Suggestions);
                r.teacherRating = QString::number(random.chance(70) ? 5 : random.between(3, 4));
                r.mealRating = QString::number(random.between(2, 5));
                r.busRating = QString::number(random.between(2, 5));
                r.createdAt = s.secondsOf(month.addDays(random.between(0, 4)),
                                          QTime(random.between(19, 21), random.between(0, 59)));
                // The demo child's last-month review stays unanswered; other reviews are answered
                // 70% of the time for older months and 40% for last month. A reply comes one to
                // three days later, but never after now.
                const bool replied = demo ? back > 1 : random.chance(back > 1 ? 70 : 40);
                if (replied) {
                    r.reply = random.pick(Replies);
                    r.repliedAt = std::min(now, r.createdAt + random.between(1, 3) * Day);
                }
                s.reviews.append(r);
            }
        }
        std::sort(s.reviews.begin(), s.reviews.end(),
                  [](const auto& a, const auto& b) { return a.createdAt > b.createdAt; });
    }

    // Adds the school notices and then each class's notices, all sorted newest first. The add
    // lambda leaves the school id empty for kind 0 and marks a notice as read by "*" once it is
    // more than two days old.
    void broadcasts() {
        const QString director = s.gardens.first().directorUid;
        auto add = [this](int kind, const QString& audience, const QString& sender,
                          const QString& classId, const QString& title, const QString& content,
                          qint64 at) {
            DemoSchool::Broadcast b;
            b.id = s.nextId(QStringLiteral("broadcast"));
            b.kind = kind;
            b.audience = audience;
            b.senderUid = sender;
            b.schoolId = kind == 0 ? QString() : garden;
            b.classId = classId;
            b.title = title;
            b.content = content;
            b.createdAt = at;
            // Everything but the last two days has been read by everyone.
            if (now - at > 2 * Day)
                b.readBy.insert(QStringLiteral("*"));
            s.broadcasts.append(b);
        };
        for (int n = 0; n < SchoolNotices.size(); ++n) {
            const Notice& notice = SchoolNotices.at(n);
            // The first notice arrives 50 minutes ago; notice n otherwise lands 3n + 1 days back
            // during working hours, so the list spans about two months.
            const qint64 at =
                n == 0 ? earlierToday(50)
                       : daysAgo(n * 3 + 1, random.between(8, 17), random.between(0, 59));
            add(notice.kind, QString::fromLatin1(notice.audience),
                notice.kind == 0 ? QString() : director, QString(), QString::fromUtf8(notice.title),
                QString::fromUtf8(notice.content), at);
        }
        for (int i = 0; i < roomIds.size(); ++i) {
            const DemoSchool::User* teacher = firstTeacher(roomIds.at(i));
            // Eight class notices for the first class, two for the others, from the class's first
            // approved teacher. The first class's first notice arrives 20 minutes ago; the rest
            // are n * 6 + i + 1 days back in the afternoon, and the text list is rotated by class.
            const int count = i == 0 ? 8 : 2;
            for (int n = 0; n < count; ++n) {
                const qint64 at = i == 0 && n == 0 ? earlierToday(20)
                                                   : daysAgo(n * 6 + i + 1, random.between(15, 18),
                                                             random.between(0, 59));
                add(2, QString(), teacher->uid, roomIds.at(i), QStringLiteral("班级通知"),
                    ClassNotices.at((n + i) % ClassNotices.size()), at);
            }
        }
        std::sort(s.broadcasts.begin(), s.broadcasts.end(),
                  [](const auto& a, const auto& b) { return a.createdAt > b.createdAt; });
    }
};
} // namespace

QString DemoSchoolBuilder::password() {
    return QStringLiteral("sprout2026");
}

// Hex MD5 of the UTF-8 password, the hash every generated user carries.
QString DemoSchoolBuilder::passwordHash() {
    return QString::fromLatin1(
        QCryptographicHash::hash(password().toUtf8(), QCryptographicHash::Md5).toHex());
}

// Each call makes a fresh Builder, so the result depends only on the clock.
DemoSchool DemoSchoolBuilder::build(std::function<QDateTime()> clock) {
    return Builder(std::move(clock)).build();
}

// Pads the texts of a finished school in place to fixed lengths: names and titles to 30
// characters, longer texts to 120, the school intro to 480 and food restrictions to 58. Empty
// texts stay empty, and texts already long enough are left as they are.
void DemoSchoolBuilder::lengthenTexts(DemoSchool& s) {
    // Filled up to the length with words of the kind a school writes, Latin letters and digits
    // among them, so that the text breaks as a real one would.
    const auto to = [](QString& text, int length) {
        static const QString Filler = QStringLiteral(
            "阳光森林实验幼儿园国际双语向日葵Sunflower2026级彩虹花园蒲公英分园小太阳");
        if (text.isEmpty())
            return;
        // Appends filler characters from its start onward: a three-character name gains the first
        // 27 filler characters to reach 30.
        for (int i = 0; text.size() < length; ++i)
            text.append(Filler.at(i % Filler.size()));
    };
    constexpr int Name = 30;
    constexpr int Text = 120;
    for (DemoSchool::User& u : s.users) {
        to(u.name, Name);
        to(u.address, Text);
    }
    for (DemoSchool::Garden& g : s.gardens) {
        for (QString* name :
             {&g.name, &g.directorName, &g.financialName, &g.doctorName, &g.busManagerName})
            to(*name, Name);
        to(g.address, Text);
        to(g.intro, 4 * Text);
    }
    for (DemoSchool::Room& r : s.classes)
        to(r.name, Name);
    for (qsizetype i = 0; i < s.children.size(); ++i) {
        DemoSchool::Child& c = s.children[i];
        // Every fifth child, at indexes 0, 5, 10 and so on, is instead cut to a one-character
        // name.
        if (i % 5 == 0)
            c.name = c.name.left(1);
        else
            to(c.name, Name);
        to(c.aliasName, Name);
        to(c.foodProhibited, 58);
    }
    for (DemoSchool::Leave& l : s.leaves)
        to(l.reason, Text);
    for (DemoSchool::Review& r : s.reviews) {
        to(r.suggestion, Text);
        to(r.reply, Text);
    }
    for (DemoSchool::GrowPost& p : s.posts)
        to(p.content, Text);
    for (DemoSchool::Broadcast& b : s.broadcasts) {
        to(b.title, Name);
        to(b.content, Text);
    }
    for (DemoSchool::Job& j : s.jobs)
        to(j.title, Name);
    for (auto& kind : s.relationKinds)
        to(kind.second, Name);
    for (QList<DemoSchool::Lesson>& week : s.timetables) {
        for (DemoSchool::Lesson& lesson : week) {
            to(lesson.name, Name);
            to(lesson.description, Text);
        }
    }
    for (DemoSchool::BusRoute& route : s.busRoutes) {
        to(route.name, Name);
        for (DemoSchool::BusStop& stop : route.stops)
            to(stop.name, Name);
    }
    // Meals are JSON values, so each is read out as a string, padded and written back through the
    // iterator.
    for (auto& day : s.cookbook) {
        for (auto meal = day.begin(); meal != day.end(); ++meal) {
            QString text = meal.value().toString();
            to(text, Text);
            meal.value() = text;
        }
    }
}
