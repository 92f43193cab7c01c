// SPDX-License-Identifier: Apache-2.0
// The help window's search over the guide's pages: the pages that hold every word asked for.
#pragma once

#include "app/HelpPageText.h"

#include <string>
#include <vector>

// The page's words as the search reads them: its title and every paragraph's text.
std::string HelpPageSearchText(const CHelpPage& page);

// The indexes of the texts that hold each of the query's words (letter case aside), in their
// order; none for a query without words.
std::vector<size_t> FindHelpPages(const std::vector<std::string>& texts, const std::string& strQuery);
