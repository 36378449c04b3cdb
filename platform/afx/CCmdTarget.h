#pragma once
#include "platform/WinTypes.h"

#include <type_traits>

// A class's table of messages and their handlers, chained to its base class's table.
class CCmdTarget;
typedef LRESULT (*AFX_PMSG)(CCmdTarget& target);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nID; // the command id for WM_COMMAND, 0 otherwise
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* pBaseMap;
    const AFX_MSGMAP_ENTRY* lpEntries; // ends with an entry whose pfn is null
};

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }

    // The handler for a message in this class's table or the nearest base's, or null.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, UINT id) const;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
};

template <class Member> struct AfxMemberOf;
template <class T, class R> struct AfxMemberOf<R (T::*)()> {
    using Class = T;
    using Result = R;
};

// Calls a handler without arguments and turns what it returns into the message's result.
template <auto Handler> LRESULT AfxCallHandler(CCmdTarget& target)
{
    using Member = AfxMemberOf<decltype(Handler)>;
    auto& object = static_cast<typename Member::Class&>(target);
    if constexpr (std::is_void_v<typename Member::Result>) {
        (object.*Handler)();
        return 0;
    } else if constexpr (std::is_pointer_v<typename Member::Result>) {
        return reinterpret_cast<LRESULT>((object.*Handler)());
    } else {
        return static_cast<LRESULT>((object.*Handler)());
    }
}

// The maps open and close blocks across macros, which a formatter cannot follow.
// clang-format off
#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }             \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                \
    {                                                                                              \
        typedef theClass ThisClass [[maybe_unused]];                                               \
        typedef baseClass TheBaseClass;                                                            \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                                          \
        { 0, 0, nullptr } };                                                                       \
        static const AFX_MSGMAP map = { TheBaseClass::GetThisMessageMap(), entries };              \
        return &map;                                                                               \
    }

// clang-format on

#define ON_MESSAGE_HANDLER(message, memberFxn) { message, 0, &AfxCallHandler<memberFxn> },
#define ON_COMMAND(id, memberFxn) { WM_COMMAND, id, &AfxCallHandler<memberFxn> },
#define ON_WM_PAINT() { WM_PAINT, 0, &AfxCallHandler<&ThisClass::OnPaint> },
#define ON_WM_QUERYDRAGICON() { WM_QUERYDRAGICON, 0, &AfxCallHandler<&ThisClass::OnQueryDragIcon> },
