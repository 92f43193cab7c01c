// SPDX-License-Identifier: Apache-2.0
#include "app/ProtocolChecks.h"
#include "app/SolutionExplorerPane.h"

#include "app/res/Resource.h"

#include <cctype>
#include <climits>
#include <initializer_list>

// Each text sits at the index of the number it shows, so kUnitTexts[CFieldRecord::unitTLV] is
// "TLV" and kFieldTypeTexts[nType] matches the list in CFieldRecord's comment.
const LPCTSTR kUnitTexts[3] = {"byte", "bit", "TLV"};
const LPCTSTR kFieldTypeTexts[5] = {"normal data", "header length", "body length", "total length", "packet type"};
const LPCTSTR kAttributeTexts[2] = {"fix length", "variant length"};
const LPCTSTR kVariantTexts[3] = {"separated by binary 0", "select a related field",
                                  "select a related field,additional binary 0 at end"};
// BitCountDataType returns three of these exact spellings ("unsigned char", "unsigned short int"
// and "unsigned int"), so a grid offering this list can match the type a bit count sets.
const LPCTSTR kDataTypes[10] = {"unsigned int",       "signed int",   "signed char",    "unsigned char", "signed short int",
                                "unsigned short int", "signed int64", "unsigned int64", "char []",       "char *"};

namespace {

// The open positions of a masked item show it; trailing ones are no part of the value.
const char kPrompt = '_';

// TrimRight removes every trailing prompt, so "abc___" becomes "abc"; prompts in the middle stay.
CString Trimmed(CString strValue) {
    strValue.TrimRight(kPrompt);
    return strValue;
}

// With one %s in the format, the extra empty argument is ignored; with two, "packet %s already
// exist!" and "x" give "packet x already exist!".
CString Formatted(LPCTSTR lpszFormat, LPCTSTR lpszFirst, LPCTSTR lpszSecond = "") {
    CString strText;
    strText.Format(lpszFormat, lpszFirst, lpszSecond);
    return strText;
}

// strShowAgain is the record's current text, so after a refusal the item goes back to what the
// record still holds.
CPropertyEdit Refused(const CString& strMessage, const CString& strShowAgain) {
    CPropertyEdit edit;
    edit.outcome = CPropertyEdit::refused;
    edit.strMessage = strMessage;
    edit.strShowAgain = strShowAgain;
    return edit;
}

CPropertyEdit Stored() {
    CPropertyEdit edit;
    edit.outcome = CPropertyEdit::stored;
    return edit;
}

// A value that does not fit the record's field is refused like any other wrong value.
template <size_t N>
CPropertyEdit Store(char (&szField)[N], const CString& strValue) {
    // CopyRecordText leaves the field untouched on failure, so the show-again text below is still
    // the old value.
    if (CopyRecordText(szField, strValue)) return Stored();
    CString strMessage;
    // N counts the terminating NUL: szMaxCount[30] allows 29 characters.
    strMessage.Format("value too long: at most %d characters!", static_cast<int>(N - 1));
    return Refused(strMessage, szField);
}

// The index of the value among the texts; nOther when it is none of them.
int ChoiceOf(const CString& strValue, std::initializer_list<LPCTSTR> texts, int nOther) {
    // Matching is case-sensitive and goes by list order: ChoiceOf("bit", {"byte", "bit"}, 2) gives
    // 1, while "Bit" or "TLV" gives 2.
    int nIndex = 0;
    for (LPCTSTR lpszText : texts) {
        if (strValue == lpszText) return nIndex;
        ++nIndex;
    }
    return nOther;
}

// The hexadecimal number a code's digits start with; false when there is none or it is too large.
bool CodeNumber(LPCTSTR lpszCode, unsigned long long& nNumber) {
    // Digits are read up to the first character that is not hexadecimal: "0x1Fz" gives 0x1F = 31;
    // "0x" or "0xz" gives no digits and false.
    const CString strDigits = CodeDigits(lpszCode);
    nNumber = 0;
    int nDigits = 0;
    for (int i = 0; i < strDigits.GetLength() && std::isxdigit(static_cast<unsigned char>(strDigits[i])); ++i) {
        const int nDigit = std::isdigit(static_cast<unsigned char>(strDigits[i]))
                               ? strDigits[i] - '0'
                               : std::tolower(static_cast<unsigned char>(strDigits[i])) - 'a' + 10;
        // Past ULLONG_MAX >> 4, the next shift would drop high bits, so a 17th significant hex
        // digit fails rather than wrapping.
        if (nNumber > (ULLONG_MAX >> 4)) return false;
        nNumber = (nNumber << 4) | static_cast<unsigned long long>(nDigit);
        ++nDigits;
    }
    return nDigits > 0;
}

// A name from a masked item: none entered, one another record of the list has, or one too long
// for the record is refused; a name with only prompts added is no change.
template <class Record>
CPropertyEdit EditName(const std::vector<Record>& list, Record& record, const CString& strValue, LPCTSTR lpszNoun) {
    // A masked item shows prompts where nothing was typed, so a leading prompt means no name was
    // entered.
    if (strValue.IsEmpty() || strValue[0] == kPrompt) return Refused(Formatted("invalid %s name!", lpszNoun), record.szName);
    const CString strName = Trimmed(strValue);
    // An unchanged name gives outcome none, so neither the record nor the tree item is touched;
    // this also keeps the loop below from finding the record itself.
    if (strName == record.szName) return CPropertyEdit();
    for (const Record& other : list)
        if (strName == other.szName) return Refused(Formatted("%s %s already exist!", lpszNoun, strName), record.szName);
    // Only a stored name renames the tree item; a name too long for szName comes back refused with
    // the old name to show again.
    CPropertyEdit edit = Store(record.szName, strName);
    if (edit.outcome == CPropertyEdit::stored) {
        edit.bRename = TRUE;
        edit.strNewName = strName;
    }
    return edit;
}

// A type code or tag from a masked item: "0x" without a digit, or a code equal to one of the
// others (the edited record's own among them when it takes part), is refused.
CPropertyEdit EditCode(char (&szCode)[256], const CString& strValue, const std::vector<LPCTSTR>& others,
                       LPCTSTR lpszInvalid, LPCTSTR lpszNoun) {
    // Positions 0 and 1 hold "0x", so a value shorter than three characters, or one whose third is
    // a prompt, has no digit. The item gets the stored digits back without their "0x".
    if (strValue.GetLength() < 3 || strValue[2] == kPrompt) return Refused(lpszInvalid, CodeDigits(szCode));
    const CString strCode = Trimmed(strValue);
    // The text is compared exactly here; "0x1" against a stored "0x01" goes on to the loop, where
    // the record's own code, if listed, matches it numerically and is refused as existing.
    if (strCode == szCode) return CPropertyEdit();
    // SameCode compares numbers, so "0x0A" clashes with "0xa".
    for (LPCTSTR lpszOther : others)
        if (SameCode(strCode, lpszOther))
            return Refused(Formatted("%s %s already exist!", lpszNoun, strCode), CodeDigits(szCode));
    CPropertyEdit edit = Store(szCode, strCode);
    // Store offers the whole stored code to show again; the item shows digits only, so that is
    // replaced.
    if (edit.outcome == CPropertyEdit::refused) edit.strShowAgain = CodeDigits(szCode);
    return edit;
}

// The protocol name is stored with no check beyond its length.
CPropertyEdit EditProtocol(CProtocolRecord& protocol, UINT nID, const CString& strValue) {
    switch (nID) {
    case IDS_PROTOCOL_NAME: return Store(protocol.szName, strValue);
    // Any text but the listed one picks 1, so "UDP" (or any other text) stores 1.
    case IDS_PROTOCOL_BASED: protocol.nBasedProtocol = ChoiceOf(strValue, {"TCP"}, 1); return Stored();
    case IDS_PROTOCOL_PLATFORM: protocol.nTargetPlatform = ChoiceOf(strValue, {"Windows"}, 1); return Stored();
    case IDS_PROTOCOL_LIBRARY: protocol.nLibraryType = ChoiceOf(strValue, {"dll library"}, 1); return Stored();
    default: return CPropertyEdit();
    }
}

CPropertyEdit EditPacket(CProtocolRecord& protocol, const CEditTarget& target, UINT nID, const CString& strValue) {
    // Only a packet item is edited here, and its packet is found by the item's text; any other
    // kind gives outcome none.
    CPacketRecord* pPacket = target.nKind == CSolutionTreeItem::kindPacket ? FindPacket(protocol, target.strText) : nullptr;
    if (!pPacket) return CPropertyEdit();
    if (nID == IDS_PACKET_NAME) return EditName(protocol.packets, *pPacket, strValue, "packet");
    std::vector<LPCTSTR> types;
    // Every packet's type is listed, the edited packet's own included.
    for (const CPacketRecord& packet : protocol.packets) types.push_back(packet.szType);
    return EditCode(pPacket->szType, strValue, types, "invalid packet type!", "packet type");
}

// A bit count outside 1 to 31 is refused; an accepted one also gives the field its integer type.
CPropertyEdit EditMaxLength(CFieldRecord& field, const CString& strValue) {
    // Only bit units constrain the length; byte and TLV lengths are stored as typed, within
    // szMaxLength's size.
    if (field.nUnit != CFieldRecord::unitBit) return Store(field.szMaxLength, strValue);
    // "12" gives 12 and "unsigned short int"; "40", "0" or "abc" give null and are refused.
    LPCTSTR lpszDataType = BitCountDataType(LeadingNumber(strValue));
    if (!lpszDataType) return Refused("invalid field max length!", field.szMaxLength);
    CPropertyEdit edit = Store(field.szMaxLength, strValue);
    // The data type follows only a stored length, so a refusal leaves both values as they were.
    if (edit.outcome == CPropertyEdit::stored) CopyRecordText(field.szDataType, lpszDataType);
    return edit;
}

CPropertyEdit EditFieldValue(const CFieldPlace& place, UINT nID, const CString& strValue) {
    CFieldRecord& field = *place.pField;
    switch (nID) {
    case IDS_FIELD_NAME: return EditName(*place.pList, field, strValue, "field");
    // Any text other than "byte" or "bit" makes the field TLV.
    case IDS_FIELD_UNIT: field.nUnit = ChoiceOf(strValue, {"byte", "bit"}, CFieldRecord::unitTLV); return Stored();
    case IDS_FIELD_DATA_TYPE: return Store(field.szDataType, strValue);
    case IDS_FIELD_MAX_LENGTH: return EditMaxLength(field, strValue);
    case IDS_FIELD_MAX_COUNT: return Store(field.szMaxCount, strValue);
    case IDS_FIELD_RELATED_COUNT: return Store(field.szRelatedCount, strValue);
    case IDS_FIELD_TYPE:
        // An unknown text keeps the current type, unlike the other choices, which fall back to a
        // fixed value.
        field.nType = ChoiceOf(strValue, {kFieldTypeTexts[0], kFieldTypeTexts[1], kFieldTypeTexts[2], kFieldTypeTexts[3],
                                          kFieldTypeTexts[4]},
                               field.nType);
        return Stored();
    case IDS_FIELD_REINTERPRET_NAME: return Store(field.szReinterpretName, strValue);
    case IDS_FIELD_ATTRIBUTE: field.nAttribute = ChoiceOf(strValue, {kAttributeTexts[0]}, 1); return Stored();
    // Only the first two texts map directly; any other, the third included, gives 2.
    case IDS_FIELD_VARIANT: field.nVariant = ChoiceOf(strValue, {kVariantTexts[0], kVariantTexts[1]}, 2); return Stored();
    case IDS_FIELD_RELATED_LENGTH: return Store(field.szRelatedLength, strValue);
    // Every ID not handled above, IDS_FIELD_TAG among them, reaches the tag edit below.
    default: break;
    }
    // Tags need be unique only among TLV fields of the same list; a non-TLV field's own tag takes
    // no part.
    std::vector<LPCTSTR> tags;
    for (const CFieldRecord& other : *place.pList)
        if (other.nUnit == CFieldRecord::unitTLV) tags.push_back(other.szTag);
    return EditCode(field.szTag, strValue, tags, "invalid tag value!", "tag value");
}

// Whether the field grid follows an edit of the item: for a header field only after the edits
// that change which items apply; never after a value too long to store.
bool FollowsEdit(int nKind, UINT nID, const CPropertyEdit& edit) {
    // Grid items are refreshed through pRefresh; returning false leaves the grid as it is.
    switch (nID) {
    case IDS_FIELD_NAME:
    case IDS_FIELD_REINTERPRET_NAME:
    case IDS_FIELD_TAG: return false;
    case IDS_FIELD_UNIT:
    case IDS_FIELD_DATA_TYPE:
    case IDS_FIELD_ATTRIBUTE: return edit.outcome != CPropertyEdit::refused;
    // For a header field the length never refreshes the grid.
    case IDS_FIELD_MAX_LENGTH: return nKind == CSolutionTreeItem::kindPacketField;   // a refused bit count too
    default: return nKind == CSolutionTreeItem::kindPacketField && edit.outcome != CPropertyEdit::refused;
    }
}

CPropertyEdit EditField(CProtocolRecord& protocol, const CEditTarget& target, UINT nID, const CString& strValue) {
    // A target naming no field, or a field missing from its list, gives outcome none.
    const CFieldPlace place = FindField(protocol, target);
    if (!place.pField) return CPropertyEdit();
    CPropertyEdit edit = EditFieldValue(place, nID, strValue);
    // pRefresh points into the list's storage, so it stays valid only while that vector is not
    // resized.
    if (FollowsEdit(target.nKind, nID, edit)) edit.pRefresh = place.pField;
    return edit;
}

}  // namespace

// Names are compared case-sensitively.
CPacketRecord* FindPacket(CProtocolRecord& protocol, LPCTSTR lpszName) {
    for (CPacketRecord& packet : protocol.packets)
        if (CString(packet.szName) == lpszName) return &packet;
    return nullptr;
}

// A header field's item is found by kind alone; a packet field's item also needs its parent item's
// text to name a packet.
CFieldPlace FindField(CProtocolRecord& protocol, const CEditTarget& target) {
    CFieldPlace place;
    if (target.nKind == CSolutionTreeItem::kindHeaderField) {
        place.pList = &protocol.headerFields;
    } else if (target.nKind == CSolutionTreeItem::kindPacketField) {
        CPacketRecord* pPacket = FindPacket(protocol, target.strParentText);
        if (pPacket) place.pList = &pPacket->fields;
    }
    if (!place.pList) return place;
    for (CFieldRecord& field : *place.pList) {
        if (target.strText == field.szName) {
            place.pField = &field;
            return place;
        }
    }
    // With no field of that name, the list is cleared too, so a failed lookup always has both
    // pointers null.
    place.pList = nullptr;
    return place;
}

// The prefix is matched regardless of case: "0X1a" gives "1a", and a text without "0x" comes back
// whole.
CString CodeDigits(LPCTSTR lpszCode) {
    const CString strCode = lpszCode ? lpszCode : "";
    return strCode.Left(2).CompareNoCase("0x") == 0 ? strCode.Mid(2) : strCode;
}

bool SameCode(LPCTSTR lpszFirst, LPCTSTR lpszSecond) {
    // Equal texts match even when neither has a digit, so two "0x" codes are the same.
    if (CString(lpszFirst) == lpszSecond) return true;
    unsigned long long nFirst = 0, nSecond = 0;
    // When either code has no readable number, only the text comparison above can match.
    return CodeNumber(lpszFirst, nFirst) && CodeNumber(lpszSecond, nSecond) && nFirst == nSecond;
}

// " +12 bits" gives 12 and "-5" gives -5; a sign without digits gives 0.
int LeadingNumber(LPCTSTR lpszText) {
    const char* p = lpszText ? lpszText : "";
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    const bool bNegative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    long long nNumber = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        nNumber = nNumber * 10 + (*p - '0');
        // Checked after each digit, the value stays within long long, since a number at most
        // INT_MAX times ten plus nine fits; "99999999999" gives 0.
        if (nNumber > INT_MAX) return 0;
    }
    return static_cast<int>(bNegative ? -nNumber : nNumber);
}

LPCTSTR BitCountDataType(int nBits) {
    if (nBits >= 1 && nBits <= 8) return "unsigned char";
    if (nBits >= 9 && nBits <= 16) return "unsigned short int";
    if (nBits >= 17 && nBits <= 31) return "unsigned int";
    return nullptr;
}

CPropertyEdit ApplyPropertyEdit(CProtocolRecord& protocol, const CEditTarget& target, UINT nID, const CString& strValue) {
    // These ranges rely on the resource IDs being numbered consecutively in that order, so a new
    // grid item's ID must fall inside its group's range.
    if (nID >= IDS_PROTOCOL_NAME && nID <= IDS_PROTOCOL_LIBRARY) return EditProtocol(protocol, nID, strValue);
    if (nID == IDS_PACKET_NAME || nID == IDS_PACKET_TYPE) return EditPacket(protocol, target, nID, strValue);
    // IDS_FIELD_SETTINGS itself is excluded by the strict lower bound.
    if (nID > IDS_FIELD_SETTINGS && nID <= IDS_FIELD_TAG) return EditField(protocol, target, nID, strValue);
    return CPropertyEdit();
}
