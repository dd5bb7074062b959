// The late-bound helper against a real IDispatch without type information, as a host's object
// model answers it: names to DISPIDs (members and their parameter names), positional and named
// arguments, by-reference arguments, error HRESULTs and EXCEPINFO.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "automation.h"
#include "test_dispatch.h"
#include "ink_names.h"

using namespace inkcore::com;

namespace {

using namespace testdisp;

class AutomationTest : public ::testing::Test {
protected:
    void SetUp() override {
        calc_ = new Calc;
        obj_ = Auto(DispatchPtr::Attach(calc_));
    }
    void TearDown() override {
        obj_ = Auto();
        EXPECT_EQ(g_live, 0) << "every reference the helper took was released";
    }
    Calc* calc_ = nullptr;
    Auto obj_;
};

}  // namespace

TEST_F(AutomationTest, GetPutAndPositionalArguments) {
    EXPECT_EQ(obj_.Get(L"Count").Long(), 0L);
    EXPECT_TRUE(obj_.Put(L"Count", 12));
    EXPECT_EQ(calc_->count, 12);
    EXPECT_EQ(calc_->lastFlags, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(obj_.Get(L"Count").Long(), 12L);
    EXPECT_EQ(obj_.Call(L"Sub", {10, 3}).Long(), 7L) << "positional arguments in their order";
    EXPECT_EQ(obj_.Call(L"Sub", {2.0, "5"}).Long(), -3L);

    EXPECT_TRUE(obj_.Put(L"Name", std::string("AnnotateInk7_TpUoSch")));
    EXPECT_EQ(obj_.Get(L"Name").String(), "AnnotateInk7_TpUoSch");
    // An indexed property: put and get with an index argument.
    EXPECT_TRUE(obj_.Put(L"Item", 55, {3}));
    EXPECT_EQ(obj_.Get(L"Item", {3}).Long(), 55L);
    EXPECT_EQ(obj_.Get(L"Item", {4}).hr, DISP_E_BADINDEX);
}

TEST_F(AutomationTest, NamedArguments) {
    Result r = obj_.Call(L"Format", {}, {{L"Value", 42}, {L"Name", "FlowMode"}});
    ASSERT_TRUE(r) << std::hex << r.hr;
    EXPECT_EQ(r.String(), "FlowMode=42");
    r = obj_.Call(L"Format", {"UndoAnnotateInk"}, {{L"Value", "18|12|"}});
    EXPECT_EQ(r.String(), "UndoAnnotateInk=18|12|") << "positional and named together";
    r = obj_.Call(L"Format", {}, {{L"Colour", 1}});
    EXPECT_EQ(r.hr, DISP_E_UNKNOWNNAME) << "an unknown parameter name fails before Invoke";
}

TEST_F(AutomationTest, ByReferenceArguments) {
    long n = 21;
    EXPECT_TRUE(obj_.Call(L"Twice", {Arg::RefLong(&n)}));
    EXPECT_EQ(n, 42);
    VARIANT_BOOL flag = VARIANT_FALSE;
    EXPECT_TRUE(obj_.Call(L"Toggle", {Arg::RefBool(&flag)}));
    EXPECT_EQ(flag, VARIANT_TRUE);
    EXPECT_EQ(obj_.Call(L"Toggle", {true}).hr, DISP_E_TYPEMISMATCH) << "a value where a reference is due";
}

TEST_F(AutomationTest, FailuresAreOutcomes) {
    struct Case {
        const wchar_t* member;
        HRESULT hr;
    } cases[] = {
        {L"NoSuchMember", DISP_E_UNKNOWNNAME},
        {L"Broken", E_FAIL},
        {L"Fail", DISP_E_EXCEPTION},
    };
    for (const auto& c : cases) {
        Result r = obj_.Call(c.member);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.hr, c.hr);
        EXPECT_TRUE(r.value.IsEmpty());
        EXPECT_EQ(r.LongOr(inkcore::kViewTypeUnread), -100) << "the sentinel survives a failed read";
        EXPECT_EQ(r.StringOr(inkcore::kGroupSentinel), "GROUPINVALID");
    }
    Result r = obj_.Call(L"Fail");
    EXPECT_EQ(r.scode, static_cast<SCODE>(0x800A0005));
    EXPECT_EQ(r.source, L"Calc");
    EXPECT_EQ(r.description, L"Invalid procedure call");
    r = obj_.Call(L"FailLater");
    EXPECT_EQ(r.wcode, 1004);
    EXPECT_EQ(r.description, L"filled in later");

    r = obj_.Call(L"Sub", {1, "abc"});
    EXPECT_EQ(r.hr, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(r.argErr, 0u) << "rgvarg index of the second argument";
    EXPECT_EQ(obj_.Call(L"Sub", {1}).hr, DISP_E_BADPARAMCOUNT);
    // A value that does not convert is a failed read too.
    EXPECT_FALSE(obj_.Get(L"Name").Long());
}

TEST_F(AutomationTest, ChainsSkipAMissingObject) {
    calc_->count = 5;
    EXPECT_EQ(obj_.Obj(L"Child").Get(L"Count").Long(), 105L);
    EXPECT_EQ(obj_.Obj(L"Child").Obj(L"Child").Get(L"Count").Long(), 205L);
    Auto none = obj_.Obj(L"Nothing");
    EXPECT_FALSE(none);
    Result r = none.Obj(L"Child").Get(L"Count");
    EXPECT_EQ(r.hr, E_POINTER);
    EXPECT_EQ(r.LongOr(inkcore::kViewTypeUnread), -100);
    EXPECT_FALSE(obj_.Obj(L"Broken").Put(L"Count", 1));
}

TEST(VariantTest, Conversions) {
    EXPECT_EQ(Variant::String("2").ToLong(), 2L);
    EXPECT_EQ(Variant::Double(2.5).ToLong(), 2L) << "halves to even";
    EXPECT_EQ(Variant::Double(3.5).ToLong(), 4L);
    EXPECT_EQ(Variant::Long(1).ToBool(), true);
    EXPECT_EQ(Variant::String("11.0").ToString(), "11.0");
    EXPECT_EQ(Variant::Single(0.75f).ToDouble(), 0.75);
    EXPECT_FALSE(Variant::String("abc").ToLong());
    EXPECT_FALSE(Variant().ToObject());
    Variant v = Variant::Long(3);
    Variant w = v;  // copies are independent
    *w.Put() = Variant::Long(4).Raw();
    EXPECT_EQ(v.ToLong(), 3L);
}
