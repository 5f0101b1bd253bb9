/*
 * Checks how a subject passes calls on to its observers: in the order of adding, once per
 * registration, and with no effect on the observers when the subject dies. Subject opens the
 * protected side of Observable by looping over m_observers, while JournalObserver turns each call
 * it receives into a line of text. Observers of one test write to the same vector, so a single
 * comparison covers both content and order across them. Observers are registered by address and
 * declared before the subject, so they outlive it.
 */
#include "foundation/common/Observable.h"
#include "foundation/common/ObserverBase.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// Every call lands in one journal shared by the observers of a test, so order shows.
class JournalObserver : public ObserverBase
{
public:
    // Keeps a reference to the journal, so the vector must be declared before the observers and
    // outlive them.
    JournalObserver(std::string name, std::vector<std::string>& journal) : m_name(std::move(name)), m_journal(journal)
    {
    }

    using ObserverBase::notify;
    void notify(int value) override { write("number " + std::to_string(value)); }
    void notify(const wxString& text) override { write("text " + text.ToStdString()); }
    void notify(int code, void* sender) override
    {
        // Only whether a sender came is recorded, since an address would differ from run to run.
        write("code " + std::to_string(code) + (sender ? " with sender" : " without sender"));
    }

private:
    void write(const std::string& what) { m_journal.push_back(m_name + ": " + what); }

    std::string m_name;
    std::vector<std::string>& m_journal;
};

// Only the text hook is overridden; the rest keep the empty bodies.
class TextOnlyObserver : public ObserverBase
{
public:
    using ObserverBase::notify;
    // Overriding one overload would hide the others by name; the using line above keeps them
    // callable on this type.
    void notify(const wxString& text) override { texts.push_back(text); }
    std::vector<wxString> texts;
};

class Subject : public Observable
{
public:
    void sendNumber(int value)
    {
        // The size is read anew on every step and no iterator is held across notify.
        for (size_t i = 0; i < m_observers.size(); ++i)
            m_observers[i]->notify(value);
    }
    void sendText(const wxString& text)
    {
        for (size_t i = 0; i < m_observers.size(); ++i)
            m_observers[i]->notify(text);
    }
    void sendCode(int code)
    {
        // Passes itself as the sender, which is why the journal reads "with sender".
        for (size_t i = 0; i < m_observers.size(); ++i)
            m_observers[i]->notify(code, this);
    }
    size_t observerCount() const { return m_observers.size(); }
};
}

TEST(ObservableTest, ObserversHearInTheOrderTheyWereAdded)
{
    std::vector<std::string> journal;
    JournalObserver first("first", journal), second("second", journal), third("third", journal);
    Subject subject;
    // Added in an order that differs from both declaration and alphabet, so neither can pass for
    // the order of adding.
    subject.addObserver(&second);
    subject.addObserver(&first);
    subject.addObserver(&third);
    subject.sendNumber(4);
    subject.sendText("go");
    subject.sendCode(9);
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "second: number 4", "first: number 4", "third: number 4", "second: text go", "first: text go",
                           "third: text go", "second: code 9 with sender", "first: code 9 with sender",
                           "third: code 9 with sender"}));
}

TEST(ObservableTest, AnObserverAddedTwiceHearsTwiceUntilRemovedOnce)
{
    std::vector<std::string> journal;
    JournalObserver twice("twice", journal), once("once", journal);
    Subject subject;
    subject.addObserver(&twice);
    subject.addObserver(&once);
    subject.addObserver(&twice);
    subject.sendNumber(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"twice: number 1", "once: number 1", "twice: number 1"}));

    // The first occurrence goes; the later one keeps its place.
    subject.removeObserver(&twice);
    journal.clear();
    subject.sendNumber(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"once: number 2", "twice: number 2"}));
}

TEST(ObservableTest, RemovingAnObserverThatIsNotThereChangesNothing)
{
    std::vector<std::string> journal;
    JournalObserver a("a", journal), stranger("stranger", journal);
    Subject subject;
    // Three cases: removal from an empty list, of an observer never added, and of a null pointer.
    subject.removeObserver(&a);
    subject.addObserver(&a);
    subject.removeObserver(&stranger);
    subject.removeObserver(nullptr);
    EXPECT_EQ(subject.observerCount(), 1u);
    subject.sendNumber(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"a: number 3"}));
}

TEST(ObservableTest, HooksThatAreNotOverriddenDoNothing)
{
    TextOnlyObserver observer;
    ObserverBase& base = observer;
    base.notify(1);
    base.notify(1, 2);
    // The pointer selects the overload with a sender, not the one taking two numbers.
    base.notify(5, &observer);
    base.notify("Download", "firmware", 10);
    base.notify(wxString("only this"));
    EXPECT_EQ(observer.texts, (std::vector<wxString>{"only this"}));
}

TEST(ObservableTest, EveryObserverGetsItsOwnId)
{
    std::set<int> ids;
    std::vector<TextOnlyObserver> observers(50);
    for (const TextOnlyObserver& o : observers)
        ids.insert(o.getId());
    // The set drops duplicates, so equal sizes mean 50 different ids among objects alive together.
    EXPECT_EQ(ids.size(), observers.size());
}

TEST(ObservableTest, DestroyingASubjectLeavesItsObserversAlone)
{
    std::vector<std::string> journal;
    JournalObserver survivor("survivor", journal);
    {
        Subject subject;
        subject.addObserver(&survivor);
    }
    // Called directly, as the subject is gone; the single journal line also shows that its
    // destruction notified nobody.
    survivor.notify(7);
    EXPECT_EQ(journal, (std::vector<std::string>{"survivor: number 7"}));
}
