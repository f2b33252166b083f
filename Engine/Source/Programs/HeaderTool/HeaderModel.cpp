// Specifier lookups (specifiers are case-insensitive, as the engine's are).
#include "HeaderModel.h"
#include <strings.h>

const FSpecifier* FSpecifierList::Find(const char* Key) const
{
	for (const FSpecifier& Item : Items)
	{
		if (strcasecmp(Item.Key.c_str(), Key) == 0)
		{
			return &Item;
		}
	}
	return nullptr;
}

bool FSpecifierList::Has(const char* Key) const
{
	return Find(Key) != nullptr;
}
