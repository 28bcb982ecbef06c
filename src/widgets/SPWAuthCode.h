#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class Button;
class SPWCountdown;
class SPWFormPage;
class SPWTextField;
class ViewController;

// The SMS code of an account form: the code rows, the number check and the code request every
// such form makes, and for the phone binding the code the server texted, the number it was
// texted to, and the countdown of the button that asked.
//
// The binding's first step is proven on the phone alone, so its code passes only for the number
// it was issued for: no code before one was issued, and none once the number was edited or the
// form moved on to another number (reset()).
class SPWAuthCode : public QObject {
    Q_OBJECT
public:
    // Whether a typed code must have the five characters of every code the server sends.
    enum class Length { Five, Any };

    // Whether a number must already have an account before a code is texted to it.
    enum class Registered { Required, Refused };

    // The countdown runs on `button` and ends with the form (pass it as the parent).
    explicit SPWAuthCode(Button* button, QObject* parent = nullptr);

    // The code row of an account form page: the code field and, at its end, the button that
    // asks for a code (its countdown included).
    static SPWTextField* addCodeRow(SPWFormPage& page, Button** button);

    SPWCountdown* countdown() const { return m_countdown; }
    bool hasCode() const { return m_code.has_value(); }
    // The kept code; nothing before one was issued or after reset().
    std::optional<qint64> code() const { return m_code; }
    // Whether the kept code was texted to this number.
    bool isFor(const QString& phone) const { return m_code && m_phone == phone; }

    // What is wrong with a number a code is to be asked for, or the empty text: "请输入手机号" or
    // "手机号格式不正确".
    static QString phoneProblem(const QString& phone);

    // A code came for `phone`: it replaces any earlier one and the button counts down from 60.
    void issue(const QString& phone, qint64 code);
    // Asks whether `phone` is registered and, when that is as `registered` needs, runs `then`;
    // otherwise `screen` says "手机号已注册" or "手机号未注册". The request shows its progress
    // and failure on `screen`; nothing runs once `screen` is gone.
    static void checkCellNumber(ViewController* screen, const QString& phone, Registered registered,
                                std::function<void()> then);
    // Has a code texted to `phone` and hands it to `received` as a number. Progress and
    // failure as above.
    static void getAuthCode(ViewController* screen, const QString& phone,
                            std::function<void(qint64 code)> received);
    // Forgets the code and frees the button at once, so a new number may ask for its own code.
    void reset();

    // The first thing wrong with a typed code for the number now in the form, or the empty text:
    // "请输入验证码", "验证码格式不正确", "请先获取验证码" (no code issued for this number) or
    // "请输入正确验证码". Codes compare as numbers, so a leading zero does not matter.
    QString problem(const QString& typed, const QString& phone, Length length = Length::Five) const;
    // The same without a number: the typed code against `expected` ("请输入验证码", "验证码格式
    // 不正确" or "请输入正确验证码").
    static QString codeProblem(const QString& typed, qint64 expected, Length length = Length::Five);

private:
    SPWCountdown* m_countdown;
    std::optional<qint64> m_code;
    QString m_phone;
};
