#pragma once

// The reply codes ("stateCode") the app acts on beyond showing their text. Every code's text
// stands in the error table beside them (SPWBaseHandler::errorMessageFromStateCode); compare
// with these names, never with the numbers.
namespace SPWStateCode {
// " 参数验证失败": the forms that send a code give it a text of their own.
inline constexpr int ParameterCheckFailed = 1001;
// "账号在另一处登录，请重新登录": the request ends the login instead of calling back.
inline constexpr int LoggedInElsewhere = 1002;
// "你已经被班级删除": the screens that change class data go home (SPWScreenRequest).
inline constexpr int RemovedFromClass = 1019;
} // namespace SPWStateCode
