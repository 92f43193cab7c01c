// SPDX-License-Identifier: Apache-2.0
// What the field grid shows for a field, on the records alone: the read-only matrix after an
// edit for text, integer and bit fields, the data type and length a refresh derives, and what
// selecting a field shows.
#include "app/FieldGridRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The items whose read-only state the rules set, in this order, one letter each: 'e' editable,
// 'r' read-only, '-' left as it was.
const int kMatrixItems[] = {fgiDataType, fgiMaxLength,  fgiMaxCount,      fgiRelatedCount,
                            fgiAttribute, fgiVariant,   fgiRelatedLength, fgiTag};

// Builds one letter per item, in the order of kMatrixItems: '-' for keep, 'r' for readOnly and 'e'
// for any other value. For example, "eerrerrr" means Data Type, Max Length and Attribute are
// editable, and every other item is read-only.
std::string Matrix(const CFieldGridPlan& plan) {
    std::string matrix;
    for (int nItem : kMatrixItems) {
        const int nReadOnly = plan.items[nItem].nReadOnly;
        matrix += nReadOnly == CFieldGridPlan::keep ? '-' : nReadOnly == CFieldGridPlan::readOnly ? 'r' : 'e';
    }
    return matrix;
}

// Returns "(kept)" when the plan leaves the item's value alone. This lets a case tell an untouched
// item apart from one that is shown with an empty text.
std::string Shown(const CFieldGridPlan& plan, int nItem) {
    return plan.items[nItem].bShow ? std::string(plan.items[nItem].strValue) : std::string("(kept)");
}

// nAttribute and nVariant default to 0, and every member not set here keeps the value CFieldRecord
// starts with. The tests that need nType or szTag set them afterwards.
CFieldRecord Field(const char* lpszName, int nUnit, const char* lpszDataType, const char* lpszMaxLength = "",
                   int nAttribute = 0, int nVariant = 0) {
    CFieldRecord field;
    CopyRecordText(field.szName, lpszName);
    CopyRecordText(field.szDataType, lpszDataType);
    CopyRecordText(field.szMaxLength, lpszMaxLength);
    field.nUnit = nUnit;
    field.nAttribute = nAttribute;
    field.nVariant = nVariant;
    return field;
}

const int kByte = CFieldRecord::unitByte, kBit = CFieldRecord::unitBit, kTLV = CFieldRecord::unitTLV;

// Each case starts from a stored field and a data type shown in the grid, which can differ from
// the stored one. The case then checks the plan and the field afterwards. In "char []", the field
// stores "unsigned int" but the grid shows "char []", and after the refresh the field holds "char
// []".
TEST(FieldGridRules, ARefreshSetsTheReadOnlyMatrixAndDerivesTypeAndLength) {
    struct Case {
        const char* lpszName;
        CFieldRecord field;
        const char* lpszShownDataType;
        const char* lpszMatrix;
        const char* lpszDataTypeShown;    // "(kept)" when the item keeps its value
        const char* lpszMaxLengthShown;
        const char* lpszDataType;         // the field's afterwards
        const char* lpszMaxLength;
        // Every byte and bit case expects charPointerOffer and every TLV case expects
        // charPointerWithdraw, whatever the data type.
        CFieldGridPlan::CharPointer charPointer;
    } cases[] = {
        {"char []", Field("f", kByte, "unsigned int", "64"), "char []", "eerrerrr", "(kept)", "64", "char []", "64",
         CFieldGridPlan::charPointerOffer},
        {"char * of variant length", Field("f", kByte, "char *", "8", 1, 1), "char *", "eeeeeeer", "(kept)", "8",
         "char *", "8", CFieldGridPlan::charPointerOffer},
        {"char * ended by a zero", Field("f", kByte, "char *", "8", 1, 0), "char *", "eeeeeerr", "(kept)", "8",
         "char *", "8", CFieldGridPlan::charPointerOffer},
        {"variant without variant length", Field("f", kByte, "char []", "8", 0, 2), "char []", "eerrerrr", "(kept)",
         "8", "char []", "8", CFieldGridPlan::charPointerOffer},
        {"TLV turns char * into an integer", Field("f", kTLV, "char *", "8"), "char *", "errrrrre", "unsigned int", "4",
         "unsigned int", "4", CFieldGridPlan::charPointerWithdraw},
        {"TLV text", Field("f", kTLV, "char []", "8", 1, 1), "char []", "eerrrrre", "(kept)", "8", "char []", "8",
         CFieldGridPlan::charPointerWithdraw},
        {"integer", Field("f", kByte, "char []", "64"), "signed short int", "errrrrrr", "(kept)", "2",
         "signed short int", "2", CFieldGridPlan::charPointerOffer},
        {"int64", Field("f", kByte, "", ""), "unsigned int64", "errrrrrr", "(kept)", "8", "unsigned int64", "8",
         CFieldGridPlan::charPointerOffer},
        {"unknown type", Field("f", kByte, "char []", "7"), "float", "e------r", "(kept)", "(kept)", "float", "7",
         CFieldGridPlan::charPointerOffer},
        {"17 bits", Field("f", kBit, "char *", "17"), "char *", "rerrrrrr", "unsigned int", "(kept)", "unsigned int",
         "17", CFieldGridPlan::charPointerOffer},
        {"8 bits", Field("f", kBit, "unsigned int", "8"), "unsigned int", "rerrrrrr", "unsigned char", "(kept)",
         "unsigned char", "8", CFieldGridPlan::charPointerOffer},
        {"16 bits", Field("f", kBit, "unsigned int", "16"), "unsigned int", "rerrrrrr", "unsigned short int", "(kept)",
         "unsigned short int", "16", CFieldGridPlan::charPointerOffer},
        {"40 bits become 0", Field("f", kBit, "unsigned int", "40"), "unsigned int", "rerrrrrr", "unsigned char", "0",
         "unsigned char", "0", CFieldGridPlan::charPointerOffer},
        {"no bit count", Field("f", kBit, "unsigned int", ""), "unsigned int", "rerrrrrr", "unsigned char", "0",
         "unsigned char", "0", CFieldGridPlan::charPointerOffer},
    };
    // Case is taken by non-const reference because RefreshField writes the derived type and length
    // back into c.field, which the checks below read.
    for (Case& c : cases) {
        // Traced from the table: for a TLV field shown as "char *", the type becomes "unsigned
        // int" with length "4". Integers take their size, so "signed short int" gives "2" and
        // "unsigned int64" gives "8". Bit fields keep their bit count and pick the type: 8 gives
        // "unsigned char", 16 "unsigned short int" and 17 "unsigned int". A count of 40, or no
        // count, gives "unsigned char" and "0". For an unknown type such as "float", every item
        // except Data Type and Tag is kept.
        const CFieldGridPlan plan = RefreshField(c.field, c.lpszShownDataType);
        EXPECT_EQ(Matrix(plan), c.lpszMatrix) << c.lpszName;
        EXPECT_EQ(Shown(plan, fgiDataType), c.lpszDataTypeShown) << c.lpszName;
        EXPECT_EQ(Shown(plan, fgiMaxLength), c.lpszMaxLengthShown) << c.lpszName;
        EXPECT_STREQ(c.field.szDataType, c.lpszDataType) << c.lpszName;
        EXPECT_STREQ(c.field.szMaxLength, c.lpszMaxLength) << c.lpszName;
        EXPECT_EQ(plan.charPointer, c.charPointer) << c.lpszName;
        // No refresh case fills in related names; only showing or selecting a field does.
        EXPECT_FALSE(plan.bRelatedNames) << c.lpszName;
    }
}

// Attribute 0 shows "fix length" and 1 shows "variant length". Variant 0 shows "separated by
// binary 0" and 1 shows "select a related field". Variant 2 with attribute 1 on a byte "char []"
// joins two texts with a comma. In every case the Tag letter is '-', so showing leaves its
// read-only state as it was.
TEST(FieldGridRules, ShowingAFieldFillsEveryItemAndOffersTheOtherNonTextFields) {
    struct Case {
        const char* lpszName;
        CFieldRecord field;
        const char* lpszMatrix;
        const char* lpszUnit;
        const char* lpszAttribute;
        const char* lpszVariant;
        CFieldGridPlan::CharPointer charPointer;
    } cases[] = {
        {"char [] by bytes", Field("f", kByte, "char []", "9", 1, 2), "eerreee-", "byte", "variant length",
         "select a related field,additional binary 0 at end", CFieldGridPlan::charPointerOffer},
        {"char * by bytes, ended by a zero", Field("f", kByte, "char *", "9", 1, 0), "eeeeeer-", "byte",
         "variant length", "separated by binary 0", CFieldGridPlan::charPointerOffer},
        {"char * by bits", Field("f", kBit, "char *", "9"), "reeerrr-", "bit", "fix length", "separated by binary 0",
         CFieldGridPlan::charPointerOffer},
        {"integer by TLV", Field("f", kTLV, "unsigned int", "4", 0, 1), "errrrrr-", "TLV", "fix length",
         "select a related field", CFieldGridPlan::charPointerWithdraw},
    };
    for (const Case& c : cases) {
        // The field under test sits among four others. Only "a" (unsigned int) and "d" (signed
        // char) are offered; "b" (char []) and "c" (char *) are not, whatever the field's own
        // unit.
        const std::vector<CFieldRecord> list = {Field("a", kByte, "unsigned int"), Field("b", kByte, "char []"), c.field,
                                                Field("c", kByte, "char *"), Field("d", kBit, "signed char")};
        const CFieldGridPlan plan = ShowField(list[2], list);
        EXPECT_EQ(Matrix(plan), c.lpszMatrix) << c.lpszName;
        EXPECT_EQ(Shown(plan, fgiName), "f") << c.lpszName;
        EXPECT_EQ(Shown(plan, fgiUnit), c.lpszUnit) << c.lpszName;
        EXPECT_EQ(Shown(plan, fgiAttribute), c.lpszAttribute) << c.lpszName;
        EXPECT_EQ(Shown(plan, fgiVariant), c.lpszVariant) << c.lpszName;
        EXPECT_EQ(plan.charPointer, c.charPointer) << c.lpszName;
        // ASSERT ends the test at the first case without related names, before relatedNames[0] and
        // [1] are read.
        ASSERT_TRUE(plan.bRelatedNames);
        ASSERT_EQ(plan.relatedNames.size(), 2u) << c.lpszName;
        EXPECT_STREQ(plan.relatedNames[0], "a");
        EXPECT_STREQ(plan.relatedNames[1], "d");
    }
}

TEST(FieldGridRules, SelectingAFieldMakesItsUnitBitAndShowsItsOwnTag) {
    CFieldRecord field = Field("size", kByte, "char []", "12");
    CopyRecordText(field.szTag, "0x2F");
    field.nType = 3;
    // The list is copied from the field before SelectField runs, so it holds a byte-unit entry
    // with the same name, which is not offered.
    const std::vector<CFieldRecord> list = {field};
    const CFieldGridPlan plan = SelectField(field, list);
    EXPECT_EQ(field.nUnit, kBit);
    EXPECT_EQ(Shown(plan, fgiUnit), "bit");
    EXPECT_EQ(Matrix(plan), "rerrrrr-") << "a char [] field shows Max Count and Related Count read-only";
    // A tag stored as "0x2F" is shown without its prefix, as "2F". An nType of 3 shows "total
    // length".
    EXPECT_EQ(Shown(plan, fgiTag), "2F");
    EXPECT_EQ(Shown(plan, fgiType), "total length");
    EXPECT_EQ(Shown(plan, fgiMaxLength), "12");
    EXPECT_TRUE(plan.relatedNames.empty()) << "the field itself is never offered";

    // With nType 9, ShowField leaves the Type item kept instead of showing a text.
    field.nType = 9;
    EXPECT_EQ(Shown(ShowField(field, list), fgiType), "(kept)");
}

}  // namespace
