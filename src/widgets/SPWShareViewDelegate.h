#pragma once

// Receiver of the share panel's choice; the receiver does the sharing. It overrides the targets
// it serves; the others do nothing.
class SPWShareViewDelegate {
public:
    virtual ~SPWShareViewDelegate() = default;
    // The messaging service's chats.
    virtual void ShareToWeiXinFriend() {}
    // The messaging service's moments.
    virtual void ShareToWeiXinCircleFriend() {}
    // The micro-blog service.
    virtual void ShareToWeiBo() {}
};
