// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/lexer/SyntaxEditLexerFactory.h"

#include "toolkit/syntaxedit/lexer/SyntaxEditConfigManager.h"
#include "toolkit/syntaxedit/lexer/SyntaxEditLexParser.h"

namespace {

// Each call creates a new object; the caller takes ownership of it.
IKLVSyntaxEditLexParser* CreateParser() { return new CKLVSyntaxEditLexParser; }

IKLVSyntaxEditConfigManager* CreateConfigManager() { return new CKLVSyntaxEditConfigManager; }

// The table has static storage, so the pointer handed over by registration stays valid for the
// life of the process.
const KLV_SYNTAXEDIT_LEXER_FACTORY g_factory = {&CreateParser, &CreateConfigManager};

}  // namespace

// Registering again hands over the same table.
void KLVRegisterSyntaxEditLexer() { KLVSetSyntaxEditLexerFactory(&g_factory); }
