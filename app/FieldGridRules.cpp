// SPDX-License-Identifier: Apache-2.0
#include "app/FieldGridRules.h"

#include "app/ProtocolChecks.h"

#include <initializer_list>

namespace {

// Indexed by the fgi item numbers, so the order must follow theirs; fgiCount sizes the array, and
// any entries past the eleven given stay null.
const LPCTSTR kCaptions[fgiCount] = {"Name",      "Unit",    "Data Type",      "Max Length", "Max Count", "Related Count",
                                     "Attribute", "Variant", "Related Length", "Type",       "Tag"};
// Data types are compared as exact text, so only this spelling, with its space, counts as the
// pointer type.
const LPCTSTR kCharPointer = "char *";

// The text the grid shows for one of a record's numbers; the last text stands for any larger one.
template <size_t N>
LPCTSTR ChoiceText(const LPCTSTR (&texts)[N], int nValue) {
    // A negative or too large number shows the last text: with three texts, both 7 and -1 give
    // texts[2].
    return texts[nValue >= 0 && static_cast<size_t>(nValue) < N ? nValue : N - 1];
}

// The fields a related count or length may name: the list's others that are not text.
std::vector<CString> RelatedNames(const CFieldRecord& field, const std::vector<CFieldRecord>& list) {
    std::vector<CString> names;
    for (const CFieldRecord& other : list)
        if (&other != &field && !IsTextDataType(other.szDataType)) names.emplace_back(other.szName);
    return names;
}

void SetReadOnly(CFieldGridPlan& plan, std::initializer_list<int> items, bool bReadOnly) {
    for (int nItem : items) plan.SetReadOnly(nItem, bReadOnly);
}

// Unit byte or TLV: the data type shown is the field's; what applies follows from it.
void RefreshByteOrTLV(CFieldGridPlan& plan, CFieldRecord& field, const CString& strDataType) {
    // Byte and TLV fields pick their own data type, so the data-type cell is editable here.
    plan.SetReadOnly(fgiDataType, false);
    CopyRecordText(field.szDataType, strDataType);
    const std::initializer_list<int> textItems = {fgiMaxCount, fgiRelatedCount, fgiAttribute, fgiVariant, fgiRelatedLength};
    if (IsTextDataType(field.szDataType)) {
        const bool bPointer = CString(field.szDataType) == kCharPointer;
        plan.Show(fgiMaxLength, field.szMaxLength);
        plan.SetReadOnly(fgiMaxLength, false);
        // Max count and related count open only for the pointer type; a text field of another type
        // keeps them read-only.
        SetReadOnly(plan, {fgiMaxCount, fgiRelatedCount}, !bPointer);
        plan.SetReadOnly(fgiAttribute, false);
        // The variant opens only with the variant-length attribute, and the related length needs
        // both a nonzero variant and a nonzero attribute.
        plan.SetReadOnly(fgiVariant, field.nAttribute != CFieldRecord::attrVariantLength);
        plan.SetReadOnly(fgiRelatedLength, field.nVariant == 0 || field.nAttribute == 0);
        // A TLV text field keeps only the max length editable: the five items opened above are
        // locked again.
        if (field.nUnit == CFieldRecord::unitTLV) SetReadOnly(plan, textItems, true);
    } else if (LPCTSTR lpszSize = IntegerDataTypeSize(field.szDataType)) {
        // An integer type fixes the byte size, which overwrites whatever max length the record
        // held; a type that is neither text nor integer leaves the max length as it was.
        CopyRecordText(field.szMaxLength, lpszSize);
        plan.Show(fgiMaxLength, lpszSize);
        SetReadOnly(plan, textItems, true);
        plan.SetReadOnly(fgiMaxLength, true);
    }
}

// Unit bit: the bit count decides the integer type; a count out of range becomes 0.
void RefreshBit(CFieldGridPlan& plan, CFieldRecord& field) {
    // For bits the type follows from the count, so only the max length cell is edited.
    plan.SetReadOnly(fgiDataType, true);
    plan.SetReadOnly(fgiMaxLength, false);
    SetReadOnly(plan, {fgiMaxCount, fgiRelatedCount, fgiAttribute, fgiVariant, fgiRelatedLength}, true);
    // A null answer for the count read from the max length resets the record to 0 bits as unsigned
    // char.
    LPCTSTR lpszDataType = BitCountDataType(LeadingNumber(field.szMaxLength));
    if (!lpszDataType) {
        lpszDataType = "unsigned char";
        CopyRecordText(field.szMaxLength, "0");
        plan.Show(fgiMaxLength, "0");
    }
    // Record and shown cell get the same type, so they agree after each refresh.
    CopyRecordText(field.szDataType, lpszDataType);
    plan.Show(fgiDataType, lpszDataType);
}

}  // namespace

LPCTSTR FieldGridCaption(int nItem) {
    // Items outside 0 to fgiCount - 1 get an empty caption instead of a read past the array.
    return nItem >= 0 && nItem < fgiCount ? kCaptions[nItem] : "";
}

bool IsTextDataType(LPCTSTR lpszDataType) {
    const CString strDataType = lpszDataType;
    return strDataType == "char []" || strDataType == kCharPointer;
}

LPCTSTR IntegerDataTypeSize(LPCTSTR lpszDataType) {
    // By the integer types' order among the data types.
    static const LPCTSTR kSizes[] = {"4", "4", "1", "1", "2", "2", "8", "8"};
    // Positions in kSizes and kDataTypes must line up; a type beyond the first eight entries is
    // reported as not an integer.
    for (size_t i = 0; i < sizeof(kSizes) / sizeof(kSizes[0]); ++i)
        if (CString(lpszDataType) == kDataTypes[i]) return kSizes[i];
    return nullptr;
}

CFieldGridPlan SelectField(CFieldRecord& field, const std::vector<CFieldRecord>& list) {
    // Selecting a field sets its unit to bit in the record itself before it is shown, so any
    // earlier unit is replaced.
    field.nUnit = CFieldRecord::unitBit;
    return ShowField(field, list);
}

CFieldGridPlan ShowField(const CFieldRecord& field, const std::vector<CFieldRecord>& list) {
    CFieldGridPlan plan;
    const bool bBit = field.nUnit == CFieldRecord::unitBit;
    const bool bText = IsTextDataType(field.szDataType);
    const bool bPointer = CString(field.szDataType) == kCharPointer;
    plan.Show(fgiName, field.szName);
    plan.Show(fgiUnit, ChoiceText(kUnitTexts, field.nUnit));
    plan.Show(fgiDataType, field.szDataType);
    plan.SetReadOnly(fgiDataType, bBit);
    // TLV withdraws the pointer type from the data-type choices; every other unit offers it.
    plan.charPointer = field.nUnit == CFieldRecord::unitTLV ? CFieldGridPlan::charPointerWithdraw
                                                              : CFieldGridPlan::charPointerOffer;
    plan.Show(fgiMaxLength, field.szMaxLength);
    // Max length is editable for bit fields and text types, and read-only for integer types in
    // other units.
    plan.SetReadOnly(fgiMaxLength, !bBit && !bText);
    plan.Show(fgiMaxCount, field.szMaxCount);
    plan.SetReadOnly(fgiMaxCount, !bPointer);
    plan.Show(fgiRelatedCount, field.szRelatedCount);
    plan.SetReadOnly(fgiRelatedCount, !bPointer);
    // The related names are rebuilt from the current list on each show, so renamed or retyped
    // fields appear at once.
    plan.bRelatedNames = TRUE;
    plan.relatedNames = RelatedNames(field, list);
    // Attribute applies only to byte-unit text; the variant also needs the variant-length
    // attribute, and the related length a nonzero variant as well.
    const bool bAttribute = field.nUnit == CFieldRecord::unitByte && bText;
    plan.Show(fgiAttribute, ChoiceText(kAttributeTexts, field.nAttribute));
    plan.SetReadOnly(fgiAttribute, !bAttribute);
    const bool bVariant = bAttribute && field.nAttribute == CFieldRecord::attrVariantLength;
    plan.Show(fgiVariant, ChoiceText(kVariantTexts, field.nVariant));
    plan.SetReadOnly(fgiVariant, !bVariant);
    plan.Show(fgiRelatedLength, field.szRelatedLength);
    plan.SetReadOnly(fgiRelatedLength, !(bVariant && field.nVariant != 0));
    // A type outside 0 to 4 leaves the type cell out of the plan.
    if (field.nType >= 0 && field.nType < 5) plan.Show(fgiType, kFieldTypeTexts[field.nType]);
    // The tag is the shown field's own, never the one shown before.
    plan.Show(fgiTag, CodeDigits(field.szTag));
    return plan;
}

CFieldGridPlan RefreshField(CFieldRecord& field, const CString& strShownDataType) {
    CFieldGridPlan plan;
    // Starts from the data type shown in the grid rather than the record's, and later writes it
    // into the record.
    CString strDataType = strShownDataType;
    if (field.nUnit == CFieldRecord::unitTLV) {
        // Only TLV fields may edit their tag.
        plan.SetReadOnly(fgiTag, false);
        // A TLV field cannot be the pointer type: a shown "char *" with unit TLV becomes "unsigned
        // int" in both the grid and the record.
        if (strDataType == kCharPointer) {
            strDataType = "unsigned int";
            plan.Show(fgiDataType, strDataType);
        }
        plan.charPointer = CFieldGridPlan::charPointerWithdraw;
    } else {
        plan.SetReadOnly(fgiTag, true);
        plan.charPointer = CFieldGridPlan::charPointerOffer;
    }
    // A unit other than byte, TLV or bit gets only the tag and pointer-choice decisions made
    // above.
    if (field.nUnit == CFieldRecord::unitByte || field.nUnit == CFieldRecord::unitTLV)
        RefreshByteOrTLV(plan, field, strDataType);
    else if (field.nUnit == CFieldRecord::unitBit)
        RefreshBit(plan, field);
    return plan;
}
