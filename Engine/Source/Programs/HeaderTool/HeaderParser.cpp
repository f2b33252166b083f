// Tokenizer and declaration scanner of the header tool.
#include "HeaderParser.h"
#include <cctype>
#include <filesystem>

// Turns the text of one header into tokens, then walks them once to collect the enums, structs,
// classes and delegates marked for reflection. TokenizeHeader drops comments and preprocessor
// lines, and ParseHeader hands the tokens to an FScanner, whose Run looks for the reflection
// macros and passes control to the matching Parse method. Those methods share one cursor, Pos, and
// one Error: a method either moves the cursor past what it read or records an error and returns
// false, which ends the scan. Tokens that belong to no macro are stepped over, so the C++ between
// declarations needs no grammar.
std::optional<FHeaderError> TokenizeHeader(const std::string& Path, const std::string& Text, std::vector<FToken>& OutTokens)
{
	int Line = 1;
	size_t Pos = 0;
	bool bLineStart = true;
	const size_t Size = Text.size();
	while (Pos < Size)
	{
		const char C = Text[Pos];
		if (C == '\n')
		{
			++Line;
			++Pos;
			bLineStart = true;
			continue;
		}
		if (std::isspace(static_cast<unsigned char>(C)))
		{
			++Pos;
			continue;
		}
		if (C == '/' && Pos + 1 < Size && Text[Pos + 1] == '/')
		{
			while (Pos < Size && Text[Pos] != '\n')
			{
				++Pos;
			}
			continue;
		}
		if (C == '/' && Pos + 1 < Size && Text[Pos + 1] == '*')
		{
			// Line moves on inside the comment, so the opening line is saved for the error.
			// bLineStart stays as it was, so a directive that follows a comment on its line is
			// still recognised.
			const int StartLine = Line;
			Pos += 2;
			while (Pos + 1 < Size && !(Text[Pos] == '*' && Text[Pos + 1] == '/'))
			{
				Line += Text[Pos] == '\n';
				++Pos;
			}
			if (Pos + 1 >= Size)
			{
				return FHeaderError{Path, StartLine, "unterminated comment"};
			}
			Pos += 2;
			continue;
		}
		if (C == '#' && bLineStart)
		{
			// Preprocessor lines, with their continuations, carry nothing the reflection needs.
			while (Pos < Size && Text[Pos] != '\n')
			{
				// A backslash before the newline carries the directive on, so both characters are
				// passed and the line is counted here. The last newline is left for the main loop,
				// which counts it and sets bLineStart.
				if (Text[Pos] == '\\' && Pos + 1 < Size && Text[Pos + 1] == '\n')
				{
					++Line;
					++Pos;
				}
				++Pos;
			}
			continue;
		}
		bLineStart = false;
		FToken Token;
		Token.Line = Line;
		if (std::isalpha(static_cast<unsigned char>(C)) || C == '_')
		{
			const size_t Start = Pos;
			while (Pos < Size && (std::isalnum(static_cast<unsigned char>(Text[Pos])) || Text[Pos] == '_'))
			{
				++Pos;
			}
			Token.Kind = FToken::EKind::Identifier;
			Token.Text = Text.substr(Start, Pos - Start);
		}
		else if (std::isdigit(static_cast<unsigned char>(C)) || (C == '.' && Pos + 1 < Size && std::isdigit(static_cast<unsigned char>(Text[Pos + 1]))))
		{
			const size_t Start = Pos;
			// Letters, dots and digit separators stay in the token, so 0xFF, 1.5f and 1'000 are
			// one number each.
			while (Pos < Size && (std::isalnum(static_cast<unsigned char>(Text[Pos])) || Text[Pos] == '.' || Text[Pos] == '\''))
			{
				++Pos;
			}
			Token.Kind = FToken::EKind::Number;
			Token.Text = Text.substr(Start, Pos - Start);
		}
		else if (C == '"' || C == '\'')
		{
			const size_t Start = Pos++;
			while (Pos < Size && Text[Pos] != C && Text[Pos] != '\n')
			{
				// An escape is passed as two characters so that an escaped quote does not end the
				// literal. A backslash at the very end of the text moves Pos beyond Size, which is
				// why the next test checks Pos before reading Text[Pos].
				Pos += (Text[Pos] == '\\') ? 2 : 1;
			}
			if (Pos >= Size || Text[Pos] != C)
			{
				return FHeaderError{Path, Line, "unterminated string literal"};
			}
			++Pos;
			Token.Kind = FToken::EKind::String;
			Token.Text = Text.substr(Start, Pos - Start);
		}
		else
		{
			Token.Kind = FToken::EKind::Symbol;
			// No other symbols are joined. A '>>' thus arrives as two '>' tokens, which the
			// nesting counts for templates rely on, and a test for ':' does not match a scope
			// operator.
			if (C == ':' && Pos + 1 < Size && Text[Pos + 1] == ':')
			{
				Token.Text = "::";
				Pos += 2;
			}
			else
			{
				Token.Text = std::string(1, C);
				++Pos;
			}
		}
		OutTokens.push_back(std::move(Token));
	}
	return std::nullopt;
}

namespace
{
	// Walks the token list of one header.
	class FScanner
	{
	public:
		FScanner(const std::string& InPath, const std::vector<FToken>& InTokens) : Path(InPath), Tokens(InTokens) {}

		std::optional<FHeaderError> Run(FHeaderDecls& Out);

	private:
		// Both members are references, so the path and the token list must outlive the scanner.
		const std::string& Path;
		const std::vector<FToken>& Tokens;
		size_t Pos = 0;
		std::optional<FHeaderError> Error;

		bool AtEnd() const { return Pos >= Tokens.size(); }
		// Past the end this gives a shared empty Symbol token, so callers can test kind and text
		// without a bounds check.
		const FToken& Peek(size_t Ahead = 0) const
		{
			static const FToken EndToken;
			return Pos + Ahead < Tokens.size() ? Tokens[Pos + Ahead] : EndToken;
		}
		int CurrentLine() const { return AtEnd() ? (Tokens.empty() ? 1 : Tokens.back().Line) : Peek().Line; }
		bool Is(const char* Text, size_t Ahead = 0) const { return Pos + Ahead < Tokens.size() && Tokens[Pos + Ahead].Text == Text; }
		// The result is false in every case, so a caller can record an error and leave in one
		// statement. Only the first error is kept, and a negative Line stands for the cursor's
		// line.
		bool Fail(const std::string& Message, int Line = -1)
		{
			if (!Error)
			{
				Error = FHeaderError{Path, Line < 0 ? CurrentLine() : Line, Message};
			}
			return false;
		}
		bool Expect(const char* Text, const char* Context)
		{
			if (!Is(Text))
			{
				return Fail(std::string("expected '") + Text + "' " + Context + (AtEnd() ? " before the end of the file" : ", found '" + Peek().Text + "'"));
			}
			++Pos;
			return true;
		}
		bool ExpectIdentifier(std::string& Out, const char* Context)
		{
			if (AtEnd() || Peek().Kind != FToken::EKind::Identifier)
			{
				return Fail(std::string("expected ") + Context + (AtEnd() ? " before the end of the file" : ", found '" + Peek().Text + "'"));
			}
			Out = Tokens[Pos++].Text;
			return true;
		}
		// Skips a balanced group starting at the current opening token.
		bool SkipGroup(const char* Open, const char* Close)
		{
			const int StartLine = CurrentLine();
			int Depth = 0;
			while (!AtEnd())
			{
				if (Is(Open))
				{
					++Depth;
				}
				else if (Is(Close))
				{
					// The depth returns to zero at the partner of the first opening token, and the
					// cursor stops just after it. The caller must therefore stand on an opening
					// token.
					if (--Depth == 0)
					{
						++Pos;
						return true;
					}
				}
				++Pos;
			}
			return Fail(std::string("unbalanced '") + Open + "'", StartLine);
		}

		bool ParseSpecifiers(FSpecifierList& Out);
		bool ParseClass(bool bIsStruct, FClassDecl& Out);
		bool ParseClassBody(FClassDecl& Class);
		bool ParseProperty(const std::string& Access, FPropertyDecl& Out);
		bool ParseFunction(const std::string& Access, FFunctionDecl& Out);
		bool ParseParams(std::vector<FParamDecl>& Out);
		bool ParseEnum(FEnumDecl& Out);
		bool ParseDelegate(FDelegateDecl& Out);
	};

	// Spells the tokens in [Begin, End) in one form, whatever spacing the header used. A space
	// goes between two words, and before a word that follows '*', '&' or ','. 'const FString &'
	// becomes 'const FString&', 'TMap<FName,int32>' becomes 'TMap<FName, int32>', and 'class
	// AActor*' loses its keyword.
	std::string JoinTokens(const std::vector<FToken>& Tokens, size_t Begin, size_t End)
	{
		std::string Result;
		for (size_t Index = Begin; Index < End; ++Index)
		{
			const std::string& Text = Tokens[Index].Text;
			if (Text == "class" || Text == "struct" || Text == "enum" || Text == "typename")
			{
				continue;
			}
			const bool bSymbol = Tokens[Index].Kind == FToken::EKind::Symbol;
			if (!Result.empty() && !bSymbol && Tokens[Index - 1].Kind != FToken::EKind::Symbol)
			{
				Result += ' ';
			}
			else if (!Result.empty() && !bSymbol && (Result.back() == '*' || Result.back() == '&' || Result.back() == ','))
			{
				Result += ' ';
			}
			Result += Text;
		}
		return Result;
	}

	// Derives the flags and the stored type from Param.Type. 'const FString&' gives ValueType
	// 'FString' with bConst and bReference set and bOut clear, while 'FString&' gives the same
	// ValueType with bOut set.
	void FinishParam(FParamDecl& Param)
	{
		std::string Type = Param.Type;
		if (!Type.empty() && Type.back() == '&')
		{
			Param.bReference = true;
			Type.pop_back();
		}
		if (Type.rfind("const ", 0) == 0)
		{
			Param.bConst = true;
			// "const X*" points at const data; the parameter itself still holds a pointer.
			if (Param.bReference || Type.find('*') == std::string::npos)
			{
				Type = Type.substr(6);
			}
		}
		Param.ValueType = Type;
		Param.bOut = Param.bReference && !Param.bConst;
	}
}

bool FScanner::ParseSpecifiers(FSpecifierList& Out)
{
	if (!Expect("(", "after the reflection macro"))
	{
		return false;
	}
	// Depth is 1 inside the macro's own parentheses, and only there do ',' and '=' separate
	// specifiers; deeper down they belong to the value. From (EditAnywhere, meta=(ClampMin="0"))
	// come EditAnywhere without a value and meta with the value '(ClampMin=0)'.
	int Depth = 1;
	FSpecifier Current;
	bool bInValue = false;
	auto Flush = [&]()
	{
		// An empty key is dropped, so empty parentheses give an empty list and a trailing comma
		// adds nothing.
		if (!Current.Key.empty())
		{
			Out.Items.push_back(Current);
		}
		Current = FSpecifier();
		bInValue = false;
	};
	while (!AtEnd())
	{
		const FToken& Token = Peek();
		if (Token.Text == "(")
		{
			++Depth;
			if (Depth > 1)
			{
				Current.Value += "(";
			}
		}
		else if (Token.Text == ")")
		{
			if (--Depth == 0)
			{
				++Pos;
				Flush();
				return true;
			}
			Current.Value += ")";
		}
		else if (Token.Text == "," && Depth == 1)
		{
			Flush();
		}
		else if (Token.Text == "=" && Depth == 1)
		{
			bInValue = true;
		}
		else if (bInValue || Depth > 1)
		{
			std::string Text = Token.Text;
			if (Token.Kind == FToken::EKind::String && Text.size() >= 2)
			{
				Text = Text.substr(1, Text.size() - 2);
			}
			Current.Value += Text;
		}
		else
		{
			Current.Key += Token.Text;
		}
		++Pos;
	}
	return Fail("unterminated specifier list");
}

bool FScanner::ParseDelegate(FDelegateDecl& Out)
{
	Out.Line = CurrentLine();
	++Pos; // the macro name
	if (!Expect("(", "after the delegate macro") || !ExpectIdentifier(Out.Name, "a delegate type name"))
	{
		return false;
	}
	if (Out.Name.size() < 2 || Out.Name[0] != 'F')
	{
		return Fail("delegate type '" + Out.Name + "' must start with 'F'", Out.Line);
	}
	// Types and names alternate, as in (FOnHit, AActor*, Other). The parameters are counted from
	// this list alone; a number word in the macro's name is not compared with it.
	while (Is(","))
	{
		++Pos;
		const size_t Begin = Pos;
		int Depth = 0;
		// Angle brackets are counted so that the comma in TMap<FName, int32> stays part of the
		// type.
		while (!AtEnd() && !((Is(",") || Is(")")) && Depth == 0))
		{
			Depth += Is("<") - Is(">");
			++Pos;
		}
		FParamDecl Param;
		Param.Type = JoinTokens(Tokens, Begin, Pos);
		if (!Expect(",", "between a delegate parameter's type and name") || !ExpectIdentifier(Param.Name, "a delegate parameter name"))
		{
			return false;
		}
		FinishParam(Param);
		Out.Params.push_back(Param);
	}
	return Expect(")", "at the end of the delegate declaration");
}

bool FScanner::ParseEnum(FEnumDecl& Out)
{
	Out.Line = CurrentLine();
	if (Is("namespace"))
	{
		++Pos;
		if (!ExpectIdentifier(Out.Name, "a namespace name after UENUM") || !Expect("{", "after the enum namespace") || !Expect("enum", "inside the enum namespace"))
		{
			return false;
		}
		// The inner type name is read only to get past it; Out.Name keeps the name of the
		// namespace.
		std::string TypeName;
		if (!ExpectIdentifier(TypeName, "the enum type name"))
		{
			return false;
		}
		Out.Form = FEnumDecl::EForm::Namespaced;
	}
	else
	{
		if (!Expect("enum", "after UENUM"))
		{
			return false;
		}
		if (Is("class"))
		{
			++Pos;
			Out.Form = FEnumDecl::EForm::EnumClass;
		}
		if (!ExpectIdentifier(Out.Name, "an enum name after UENUM"))
		{
			return false;
		}
	}
	if (Is(":"))
	{
		++Pos;
		if (!ExpectIdentifier(Out.UnderlyingType, "the enum's underlying type"))
		{
			return false;
		}
	}
	if (!Expect("{", "to open the enum"))
	{
		return false;
	}
	// Only the names are kept. Testing for '}' before each enumerator allows a comma after the
	// last one.
	while (!AtEnd() && !Is("}"))
	{
		std::string Enumerator;
		if (!ExpectIdentifier(Enumerator, "an enumerator"))
		{
			return false;
		}
		Out.Enumerators.push_back(Enumerator);
		while (!AtEnd() && !Is(",") && !Is("}"))
		{
			// UMETA(...) is passed as a whole, or a comma inside it would be taken for the end of
			// the enumerator.
			if (Is("("))
			{
				if (!SkipGroup("(", ")"))
				{
					return false;
				}
				continue;
			}
			++Pos;
		}
		if (Is(","))
		{
			++Pos;
		}
	}
	if (!Expect("}", "to close the enum"))
	{
		return false;
	}
	if (Out.Form == FEnumDecl::EForm::Namespaced)
	{
		if (!Expect(";", "after the enum") || !Expect("}", "to close the enum namespace"))
		{
			return false;
		}
		return true;
	}
	return Expect(";", "after the enum");
}

bool FScanner::ParseProperty(const std::string& Access, FPropertyDecl& Out)
{
	Out.Access = Access;
	Out.Line = CurrentLine();
	const size_t Begin = Pos;
	int Depth = 0;
	size_t NameIndex = 0;
	size_t TypeEnd = 0;
	// The declaration runs to ';' or to an initializer; the name is the last identifier before either.
	while (!AtEnd())
	{
		// Since '::' is a token of its own, a ':' here introduces a bitfield width. Text inside
		// angle brackets does not end the declaration.
		if (Depth == 0 && (Is(";") || Is("=") || Is("{") || Is(":") || Is("[")))
		{
			break;
		}
		Depth += Is("<") - Is(">");
		if (Peek().Kind == FToken::EKind::Identifier)
		{
			NameIndex = Pos;
		}
		++Pos;
	}
	// At least one token must stand before the name to serve as the type. If no identifier was
	// found, NameIndex is still 0 and fails the same test.
	if (AtEnd() || NameIndex <= Begin)
	{
		return Fail("could not read the property declaration after UPROPERTY", Out.Line);
	}
	TypeEnd = NameIndex;
	Out.Name = Tokens[NameIndex].Text;
	size_t TypeBegin = Begin;
	// Storage words are not part of the reflected type, so they are left out of it.
	while (TypeBegin < TypeEnd && (Tokens[TypeBegin].Text == "mutable" || Tokens[TypeBegin].Text == "static"))
	{
		++TypeBegin;
	}
	Out.Type = JoinTokens(Tokens, TypeBegin, TypeEnd);
	if (Is("["))
	{
		++Pos;
		// Constants are not evaluated here, so a named size cannot be accepted.
		if (AtEnd() || Peek().Kind != FToken::EKind::Number)
		{
			return Fail("a fixed array property needs a literal size", Out.Line);
		}
		Out.ArrayDim = std::stoi(Peek().Text);
		++Pos;
		if (!Expect("]", "after the array size"))
		{
			return false;
		}
	}
	if (Is(":"))
	{
		++Pos;
		if (AtEnd() || Peek().Text != "1")
		{
			return Fail("a reflected bitfield must be one bit wide", Out.Line);
		}
		++Pos;
		Out.bBitfield = true;
	}
	// The default value is stepped over, with braces and parentheses taken as whole groups so that
	// a ';' inside them does not end the property.
	while (!AtEnd() && !Is(";"))
	{
		if (Is("{"))
		{
			if (!SkipGroup("{", "}"))
			{
				return false;
			}
			// SkipGroup already stands past the closing token; one more step could jump over the
			// ';' that ends the declaration.
			continue;
		}
		if (Is("("))
		{
			if (!SkipGroup("(", ")"))
			{
				return false;
			}
			continue;
		}
		++Pos;
	}
	return Expect(";", "after the property");
}

bool FScanner::ParseParams(std::vector<FParamDecl>& Out)
{
	if (!Expect("(", "to open the parameter list"))
	{
		return false;
	}
	// A lone 'void' means no parameters; without this step it would be read as a parameter lacking
	// a name.
	if (Is("void") && Is(")", 1))
	{
		++Pos;
	}
	while (!AtEnd() && !Is(")"))
	{
		const size_t Begin = Pos;
		int Depth = 0;
		size_t NameIndex = 0;
		// Zero means that no default was seen. It cannot be a real position, because the
		// function's name and '(' come before any parameter.
		size_t DefaultAt = 0;
		while (!AtEnd() && !(Depth == 0 && (Is(",") || Is(")"))))
		{
			if (Is("(") || Is("<"))
			{
				++Depth;
			}
			else if (Is(")") || Is(">"))
			{
				--Depth;
			}
			else if (Depth == 0 && Is("=") && !DefaultAt)
			{
				DefaultAt = Pos;
			}
			if (!DefaultAt && Peek().Kind == FToken::EKind::Identifier)
			{
				NameIndex = Pos;
			}
			++Pos;
		}
		const size_t End = DefaultAt ? DefaultAt : Pos;
		// The name must be the last token before the default or the separator. 'float Scale = 1.f'
		// passes, since Scale stands right before '='. 'const FString&' fails, because '&' follows
		// its last identifier.
		if (NameIndex <= Begin || NameIndex + 1 != End)
		{
			return Fail("every parameter of a reflected function needs a name");
		}
		FParamDecl Param;
		Param.Name = Tokens[NameIndex].Text;
		Param.Type = JoinTokens(Tokens, Begin, NameIndex);
		FinishParam(Param);
		Out.push_back(Param);
		if (Is(","))
		{
			++Pos;
		}
	}
	return Expect(")", "to close the parameter list");
}

bool FScanner::ParseFunction(const std::string& Access, FFunctionDecl& Out)
{
	Out.Access = Access;
	Out.Line = CurrentLine();
	const size_t Begin = Pos;
	// The first '(' follows the function's name; meeting ';' or a brace earlier means this is no
	// function declaration.
	while (!AtEnd() && !Is("("))
	{
		if (Is(";") || Is("{") || Is("}"))
		{
			return Fail("could not read the function declaration after UFUNCTION", Out.Line);
		}
		++Pos;
	}
	if (AtEnd() || Pos == Begin || Tokens[Pos - 1].Kind != FToken::EKind::Identifier)
	{
		return Fail("could not read the function declaration after UFUNCTION", Out.Line);
	}
	Out.Name = Tokens[Pos - 1].Text;
	size_t TypeBegin = Begin;
	// Leading words that are not part of the return type are taken off until the first other word.
	// For 'virtual void Tick(' this sets bVirtual and leaves 'void'.
	while (TypeBegin < Pos - 1)
	{
		const std::string& Word = Tokens[TypeBegin].Text;
		if (Word == "virtual")
		{
			Out.bVirtual = true;
		}
		else if (Word == "static")
		{
			Out.bStatic = true;
		}
		else if (Word != "FORCEINLINE" && Word != "inline" && Word != "explicit" && Word.find("_API") == std::string::npos)
		{
			break;
		}
		++TypeBegin;
	}
	Out.ReturnType = JoinTokens(Tokens, TypeBegin, Pos - 1);
	if (Out.ReturnType.empty())
	{
		return Fail("a reflected function needs a return type", Out.Line);
	}
	if (!ParseParams(Out.Params))
	{
		return false;
	}
	// Of the words after the parameters only 'const' is recorded; others, such as 'override', are
	// passed over.
	while (!AtEnd() && !Is(";") && !Is("{"))
	{
		if (Is("const"))
		{
			Out.bConst = true;
		}
		++Pos;
	}
	if (Is("{"))
	{
		return SkipGroup("{", "}");
	}
	return Expect(";", "after the function declaration");
}

bool FScanner::ParseClassBody(FClassDecl& Class)
{
	// The access in force is stored with each member, starting from the C++ default: public for a
	// struct, private for a class.
	std::string Access = Class.bIsStruct ? "public" : "private";
	int Depth = 0;
	while (!AtEnd())
	{
		const FToken& Token = Peek();
		if (Token.Text == "{")
		{
			++Depth;
			++Pos;
			continue;
		}
		if (Token.Text == "}")
		{
			if (Depth == 0)
			{
				++Pos;
				return Expect(";", "after the class body");
			}
			--Depth;
			++Pos;
			continue;
		}
		// Inside nested braces nothing is interpreted, so the access labels of a nested type and
		// the statements of an inline body do not affect this class.
		if (Depth > 0)
		{
			++Pos;
			continue;
		}
		if ((Token.Text == "public" || Token.Text == "protected" || Token.Text == "private") && Is(":", 1))
		{
			Access = Token.Text;
			Pos += 2;
			continue;
		}
		if (Token.Text == "GENERATED_BODY" || Token.Text == "GENERATED_UCLASS_BODY" || Token.Text == "GENERATED_USTRUCT_BODY")
		{
			// Token lines start at 1, so a GeneratedBodyLine of 0 can stand for "not seen yet".
			// ParseClass relies on this too.
			if (Class.GeneratedBodyLine)
			{
				return Fail("a second GENERATED_BODY in " + Class.Name);
			}
			Class.GeneratedBodyLine = Token.Line;
			Class.bLegacyBody = Token.Text == "GENERATED_UCLASS_BODY";
			++Pos;
			if (!Expect("(", "after GENERATED_BODY") || !Expect(")", "after GENERATED_BODY("))
			{
				return false;
			}
			// The legacy macro switches the following members to public and counts as a declared
			// object initializer constructor; GENERATED_BODY leaves the access unchanged.
			if (Class.bLegacyBody)
			{
				Access = "public";
				Class.bHasObjectInitializerConstructor = true;
			}
			continue;
		}
		if (Token.Text == "UPROPERTY")
		{
			++Pos;
			FPropertyDecl Property;
			if (!ParseSpecifiers(Property.Specifiers) || !ParseProperty(Access, Property))
			{
				return false;
			}
			Class.Properties.push_back(Property);
			continue;
		}
		if (Token.Text == "UFUNCTION")
		{
			if (Class.bIsStruct)
			{
				return Fail("UFUNCTION is not allowed in a struct");
			}
			++Pos;
			FFunctionDecl Function;
			if (!ParseSpecifiers(Function.Specifiers) || !ParseFunction(Access, Function))
			{
				return false;
			}
			Class.Functions.push_back(Function);
			continue;
		}
		// A constructor taking the object initializer decides how the class default is constructed.
		if (Token.Text == Class.Name && Is("(", 1) && Is("const", 2) && Pos + 3 < Tokens.size() && Tokens[Pos + 3].Text == "FObjectInitializer")
		{
			Class.bHasObjectInitializerConstructor = true;
		}
		++Pos;
	}
	return Fail("unterminated body of " + Class.Name, Class.Line);
}

bool FScanner::ParseClass(bool bIsStruct, FClassDecl& Out)
{
	Out.bIsStruct = bIsStruct;
	Out.Line = CurrentLine();
	const size_t DeclBegin = Pos;
	if (!Expect(bIsStruct ? "struct" : "class", bIsStruct ? "after USTRUCT" : "after UCLASS"))
	{
		return false;
	}
	std::string First;
	if (!ExpectIdentifier(First, bIsStruct ? "a struct name" : "a class name"))
	{
		return false;
	}
	// Two identifiers in a row mean that the first is the API macro, as in 'class ENGINE_API
	// AActor'. 'final' is excluded, or 'class AActor final' would be read as a class named final.
	if (Peek().Kind == FToken::EKind::Identifier && !Is("final"))
	{
		Out.ApiMacro = First;
		if (!ExpectIdentifier(Out.Name, bIsStruct ? "a struct name" : "a class name"))
		{
			return false;
		}
	}
	else
	{
		Out.Name = First;
	}
	if (Is("final"))
	{
		++Pos;
	}
	const char Prefix = Out.Name.empty() ? '\0' : Out.Name[0];
	if (bIsStruct ? Prefix != 'F' : (Prefix != 'U' && Prefix != 'A'))
	{
		return Fail((bIsStruct ? "struct '" : "class '") + Out.Name + "' has an invalid prefix: expected " + (bIsStruct ? "'F'" : "'U' or 'A'"), Out.Line);
	}
	if (Is(":"))
	{
		++Pos;
		if (Is("public") || Is("protected") || Is("private"))
		{
			++Pos;
		}
		if (!ExpectIdentifier(Out.SuperName, "a base class name"))
		{
			return false;
		}
		// Only the first base is recorded; further ones are skipped up to the opening brace.
		while (!AtEnd() && !Is("{"))
		{
			++Pos;
		}
	}
	else if (!bIsStruct)
	{
		return Fail("class '" + Out.Name + "' must derive from an engine class", Out.Line);
	}
	if (!Expect("{", "to open the class body") || !ParseClassBody(Out))
	{
		return false;
	}
	if (!Out.GeneratedBodyLine)
	{
		return Fail("'" + Out.Name + "' has no GENERATED_BODY()", Out.Line);
	}
	// A checksum of the declaration, so that a changed layout gives a different registration.
	uint32_t Hash = 2166136261u;
	// This is 32-bit FNV-1a over the token text from the class or struct keyword to the closing
	// ';'. Comments and spacing are not tokens and leave it unchanged, while an edited specifier
	// on a member alters it.
	for (size_t Index = DeclBegin; Index < Pos; ++Index)
	{
		for (char C : Tokens[Index].Text)
		{
			Hash = (Hash ^ uint8_t(C)) * 16777619u;
		}
	}
	Out.Checksum = Hash;
	// The search waits until the whole body is read, because the user's _Implementation or
	// _Validate may stand before or after its UFUNCTION.
	for (FFunctionDecl& Function : Out.Functions)
	{
		for (size_t Index = DeclBegin; Index < Pos; ++Index)
		{
			if (Tokens[Index].Text == Function.Name + "_Implementation")
			{
				Function.bUserDeclaresImplementation = true;
			}
			if (Tokens[Index].Text == Function.Name + "_Validate")
			{
				Function.bUserDeclaresValidation = true;
			}
		}
	}
	return true;
}

std::optional<FHeaderError> FScanner::Run(FHeaderDecls& Out)
{
	// A failing Parse method sets Error, which ends the loop, and its incomplete declaration is
	// not added to Out. Each branch moves the cursor or records an error, so the loop cannot
	// stall.
	while (!AtEnd() && !Error)
	{
		const std::string& Word = Peek().Text;
		if (Word == "UCLASS" || Word == "USTRUCT")
		{
			const bool bIsStruct = Word == "USTRUCT";
			++Pos;
			FClassDecl Decl;
			if (ParseSpecifiers(Decl.Specifiers) && ParseClass(bIsStruct, Decl))
			{
				(bIsStruct ? Out.Structs : Out.Classes).push_back(Decl);
			}
			continue;
		}
		if (Word == "UENUM")
		{
			++Pos;
			// An enum's specifiers are parsed to move past them and are then dropped.
			FSpecifierList Specifiers;
			FEnumDecl Decl;
			if (ParseSpecifiers(Specifiers) && ParseEnum(Decl))
			{
				Out.Enums.push_back(Decl);
			}
			continue;
		}
		// A prefix match covers the variants with parameters, whose macro names carry a suffix.
		if (Word.rfind("DECLARE_DYNAMIC_MULTICAST_DELEGATE", 0) == 0)
		{
			FDelegateDecl Decl;
			if (ParseDelegate(Decl))
			{
				Out.Delegates.push_back(Decl);
			}
			continue;
		}
		if (Word == "UPROPERTY" || Word == "UFUNCTION" || Word == "GENERATED_BODY")
		{
			Fail(Word + " outside of a UCLASS or USTRUCT");
			break;
		}
		++Pos;
	}
	return Error;
}

std::optional<FHeaderError> ParseHeader(const std::string& Path, const std::vector<FToken>& Tokens, FHeaderDecls& OutDecls)
{
	OutDecls.Path = Path;
	// The stem has neither directory nor extension, so Public/Actor.h gives Actor.
	OutDecls.BaseName = std::filesystem::path(Path).stem().string();
	FScanner Scanner(Path, Tokens);
	return Scanner.Run(OutDecls);
}
