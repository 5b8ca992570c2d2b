/*
 * Feeds whole texts to parseCSVString and checks what comes back: a status, the record lines, the
 * parsed records and, on refusal, a reason for the user. Refused texts must leave both lists
 * empty; accepted ones keep their records in order, with blank lines dropped. A text over the
 * record limit still counts as accepted here, because the limit is judged afterwards by
 * firstBrokenLimit. Input is mostly built with the text helper, which ends each line the same way.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hierarchy/HierarchyImport.h"

namespace {
using Status = HierarchyImport::Status;

// The column names in the order the importer demands; upper or lower case and blanks around a name
// do not matter.
constexpr const char* kHeader = "ID,Items,Notes,Link,Color,PosX,PosY";

// The end is added after the last line too, so text({kHeader}) has a final line break. Cases about
// a missing one build their string by hand.
std::string text(std::initializer_list<const char*> lines, const char* end = "\n") {
    std::string out;
    for (const char* l : lines) out.append(l).append(end);
    return out;
}

TEST(HierarchyImportTest, RefusedTextsReadNothing) {
    struct Case {
        const char* name;
        std::string text;
        Status status;
    };
    // The order of the checks shows in the status: first a line with content, then the header,
    // then a record, then the root's position. One byte-order mark is skipped, but a second
    // becomes part of the first column's name and spoils the header. Both root coordinates must be
    // finite and above 0, so 0, -512, nan and 1e999 are all refused, even when a later record is
    // sound.
    const Case cases[] = {
        {"empty", "", Status::NoLine},
        {"one line break", "\n", Status::NoLine},
        {"line breaks only", "\n\n\n", Status::NoLine},
        {"byte-order mark only", "\xEF\xBB\xBF", Status::NoLine},
        {"no header", text({"1,Root,,,0,512,384"}), Status::NotAHeader},
        {"columns in another order", text({"ID,Notes,Items,Link,Color,PosX,PosY", "1,Root,,,0,512,384"}),
         Status::NotAHeader},
        {"six columns", text({"ID,Items,Notes,Link,Color,PosX", "1,Root,,,0,512"}), Status::NotAHeader},
        {"named separator not the header's", text({"sep=;", kHeader, "1,Root,,,0,512,384"}),
         Status::NotAHeader},
        {"two byte-order marks", "\xEF\xBB\xBF" + ("\xEF\xBB\xBF" + text({kHeader, "1,R,,,0,512,384"})),
         Status::NotAHeader},
        {"header only", text({kHeader}), Status::NoRecord},
        {"header without LF", kHeader, Status::NoRecord},
        {"header and blank lines", text({kHeader, "", ""}), Status::NoRecord},
        {"root x 0", text({kHeader, "1,Root,,,0,0,384", "1.1,A,,,2,10,10"}), Status::UnusableRootPos},
        {"root y 0", text({kHeader, "1,Root,,,0,512,0"}), Status::UnusableRootPos},
        {"root x negative", text({kHeader, "1,Root,,,0,-512,384"}), Status::UnusableRootPos},
        {"root y nan", text({kHeader, "1,Root,,,0,512,nan"}), Status::UnusableRootPos},
        {"root x inf", text({kHeader, "1,Root,,,0,inf,384"}), Status::UnusableRootPos},
        {"root x overflows", text({kHeader, "1,Root,,,0,1e999,384"}), Status::UnusableRootPos},
        {"root x not a number", text({kHeader, "1,Root,,,0,left,384"}), Status::UnusableRootPos},
        {"root too short", text({kHeader, "1,Root"}), Status::UnusableRootPos},
        {"separators only", text({kHeader, ",,,,,,", ","}), Status::NoRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HierarchyImport result = parseCSVString(c.text);
        EXPECT_EQ(result.status, c.status);
        EXPECT_FALSE(result.accepted());
        // A refused text must not hand over a partial result, such as the sound child after a root
        // at x 0.
        EXPECT_TRUE(result.lines.empty());
        EXPECT_TRUE(result.records.empty());
        // The reason names a line and what was expected there.
        EXPECT_NE(result.refusalMessage().find("\n"), std::string::npos);
    }
}

TEST(HierarchyImportTest, RefusalsNameTheLineAndWhatWasExpected) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "The file is empty."},
        {"sep=,\r\nTitle,Note\r\n",
         "Line 2: expected the header ID,Items,Notes,Link,Color,PosX,PosY (separated by commas, semicolons "
         "or tabs)."},
        {text({kHeader, "", "", ""}), "Line 2: expected the root's record after the header."},
        {text({kHeader, "", "1,\"Root\nof all\",,,0,0,384"}),
         "Line 3: expected the root's PosX and PosY as numbers above 0."},
    };
    for (const auto& [input, reason] : cases) {
        SCOPED_TRACE(input);
        const HierarchyImport result = parseCSVString(input);
        EXPECT_EQ(result.reason, reason);
        EXPECT_EQ(result.refusalMessage(),
                  std::string(HierarchyImport::kInvalidFormatMessage) + "\n" + reason);
    }
}

TEST(HierarchyImportTest, AcceptedTextsKeepEveryRecordInOrder) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    // The lines are compared in the importer's own form, not as typed: the short record 1.1,A
    // comes back with its missing fields added, as 1.1,A,,,,, with all seven columns.
    const Case cases[] = {
        {"writer's header", text({kHeader, "1,Root,,,0,512,384"}), {"1,Root,,,0,512,384"}},
        {"Id header",
         text({"Id,Items,Notes,Link,Color,PosX,PosY", "1,Root,,,0,512,384"}),
         {"1,Root,,,0,512,384"}},
        {"id header",
         text({"id,Items,Notes,Link,Color,PosX,PosY", "1,Root,,,0,512,384"}),
         {"1,Root,,,0,512,384"}},
        {"byte-order mark", "\xEF\xBB\xBF" + text({kHeader, "1,Root,,,0,512,384"}), {"1,Root,,,0,512,384"}},
        {"no final LF", std::string(kHeader) + "\n1,Root,,,0,512,384", {"1,Root,,,0,512,384"}},
        {"blank lines between records",
         text({kHeader, "", "1,Root,,,0,512,384", "", "", "1.1,A,,,3,600,400", ""}),
         {"1,Root,,,0,512,384", "1.1,A,,,3,600,400"}},
        {"CR LF line ends",
         text({kHeader, "1,Root,,,0,512,384", "1.1,A"}, "\r\n"),
         {"1,Root,,,0,512,384", "1.1,A,,,,,"}},
        {"lone CR line ends", text({kHeader, "1,Root,,,0,512,384"}, "\r"), {"1,Root,,,0,512,384"}},
        {"blanks around the header's names",
         text({" ID ,items,NOTES, Link,Color ,posx,PosY ", "1,Root,,,0,512,384"}),
         {"1,Root,,,0,512,384"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HierarchyImport result = parseCSVString(c.text);
        ASSERT_TRUE(result.accepted());
        EXPECT_EQ(result.lines, c.lines);
        // Checked with ASSERT because front() below needs at least one record.
        ASSERT_EQ(result.records.size(), c.lines.size());
        EXPECT_EQ(result.records.front().title, "Root");
        EXPECT_EQ(result.records.front().posX, 512);
        EXPECT_EQ(result.records.front().posY, 384);
    }
}

// A text with more records than an import takes is read only to the first record past the most
// (so that a huge one costs no memory), yet counted whole for the refusal.
TEST(HierarchyImportTest, PastTheRecordLimitATextIsCountedNotRead) {
    namespace limits = hierarchy_import_limits;
    std::string t = text({kHeader, "1,Root,,,0,512,384"});
    // Root plus nine children makes 10 records. The blank line after each child must not be
    // counted.
    for (int i = 1; i <= 9; ++i) t += "1." + std::to_string(i) + ",n,,,1,600,400\n\n";
    const std::string tenRecords = "The file holds 10 records; at most ";
    // A limit equal to the count is allowed, so 10 of 10 gives no refusal. With a limit of 3, four
    // records are read: the extra one shows that the limit was passed.
    const struct {
        size_t most, read;
        std::optional<std::string> refusal;
    } cases[] = {{10, 10, std::nullopt},
                 {9, 10, tenRecords + "9 can be imported as one map."},
                 {3, 4, tenRecords + "3 can be imported as one map."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.most);
        const HierarchyImport read = parseCSVString(t, c.most);
        ASSERT_TRUE(read.accepted());
        EXPECT_EQ(read.records.size(), c.read);
        EXPECT_EQ(read.lines.size(), c.read);
        EXPECT_EQ(read.recordsInText, 10u);
        limits::Limits at;
        // Only the record limit is changed; the others keep their defaults, which this small text
        // must not break.
        at.records = c.most;
        EXPECT_EQ(limits::firstBrokenLimit(read, at), c.refusal);
    }
}

TEST(HierarchyImportTest, RecordsAreReadWithTheSharedRules) {
    // The comma code turns back into a comma in title, note and link. A child may have an unusable
    // coordinate where the root may not: nan and inf become 0. Colour 99 is no colour id and reads
    // as none, just like an empty field, while -1 is kept as a value.
    const HierarchyImport result = parseCSVString(text({
        kHeader,
        "1,My~!# map,root note,,,1024.000000,768.000000",
        "1.1,Plan~!# do,a note~!# with comma,http://a.b/?x=1~!#2,-1,1200.5,800",
        "1.1.1,Empty colour,,,,nan,300",
        "1.9.9,Lost parent,,,99,20,inf",
    }));
    ASSERT_TRUE(result.accepted());
    ASSERT_EQ(result.records.size(), 4u);
    const HierarchyRecord& root = result.records[0];
    EXPECT_EQ(root.title, "My, map");
    EXPECT_EQ(root.note, "root note");
    EXPECT_EQ(root.color, std::nullopt);
    const HierarchyRecord& a = result.records[1];
    EXPECT_EQ(a.id, "1.1");
    EXPECT_EQ(parentIdOf(a.id), "1");
    EXPECT_EQ(a.title, "Plan, do");
    EXPECT_EQ(a.note, "a note, with comma");
    EXPECT_EQ(a.link, "http://a.b/?x=1,2");
    EXPECT_EQ(a.color, -1);
    EXPECT_EQ(a.posX, 1200.5f);
    const HierarchyRecord& empty = result.records[2];
    EXPECT_EQ(empty.color, std::nullopt);
    EXPECT_EQ(empty.posX, 0);
    EXPECT_EQ(empty.posY, 300);
    const HierarchyRecord& lost = result.records[3];
    // No record has the id 1.9, yet the text is accepted: the importer does not look for the
    // parent, and the id alone names it.
    EXPECT_EQ(parentIdOf(lost.id), "1.9");
    EXPECT_EQ(lost.color, std::nullopt);
    EXPECT_EQ(lost.posY, 0);
}

}  // namespace
