#pragma once

#include <QString>
#include <functional>

class Button;
class SPWFormPage;
class SPWTextField;
class ViewController;

// The SMS code of an account form: the code rows, the number check, the code request and the
// comparison of a typed code every such form makes. What a form keeps of a code (the code, the
// number it was texted to, the countdown) stays with the form.
class SPWAuthCode {
public:
    // Whether a typed code must have the five characters of every code the server sends.
    enum class Length { Five, Any };

    // Whether a number must already have an account before a code is texted to it.
    enum class Registered { Required, Refused };

    // The code row of an account form page: the code field and, at its end, the button that
    // asks for a code (the form counts down on it).
    static SPWTextField* addCodeRow(SPWFormPage& page, Button** button);

    // What is wrong with a number a code is to be asked for, or the empty text: "请输入手机号" or
    // "手机号格式不正确".
    static QString phoneProblem(const QString& phone);

    // Asks whether `phone` is registered and, when that is as `registered` needs, runs `then`;
    // otherwise `screen` says "手机号已注册" or "手机号未注册". The request shows its progress
    // and failure on `screen`; nothing runs once `screen` is gone.
    static void checkCellNumber(ViewController* screen, const QString& phone, Registered registered,
                                std::function<void()> then);
    // Has a code texted to `phone` and hands it to `received` as a number. Progress and
    // failure as above.
    static void getAuthCode(ViewController* screen, const QString& phone,
                            std::function<void(qint64 code)> received);

    // The first thing wrong with a typed code, or the empty text: "请输入验证码", "验证码格式
    // 不正确" or "请输入正确验证码" (against `expected`). Codes compare as numbers, so a leading
    // zero does not matter.
    static QString codeProblem(const QString& typed, qint64 expected, Length length = Length::Five);
};
