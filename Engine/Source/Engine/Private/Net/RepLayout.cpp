// The encoding of each reflected property type on the wire.
#include "Net/RepLayout.h"
#include "Net/GameMessages.h"
#include "UObject/UnrealType.h"
#include "Templates/Casts.h"
#include "UObject/NoExportTypes.h"
#include "Engine/NetSerialization.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
	// Nested structs deeper than this do not cross; real replicated data is never that deep.
	constexpr int32 MaxStructDepth = 4;
	// Normal components are clamped to -1..1 and quantized with this scale; both ends must use the
	// same value.
	constexpr float NormalScale = 32767.f;

	// How a vector struct crosses. None means the struct is not a known vector and takes the
	// raw-float or member-by-member path.
	enum class EVectorEncoding : uint8
	{
		None,
		Raw,
		Quantized,
		Normal,
	};

	// Wire plan for one struct type. At most one of Vector and NumRawFloats is set; when neither
	// is, the members are walked one by one.
	struct FStructEncoding
	{
		EVectorEncoding Vector = EVectorEncoding::None;
		float Scale = 1.f;
		// Structs of only floats sent raw: rotators, quaternions, 2-D vectors.
		int32 NumRawFloats = 0;
	};

	// Matches the exact struct type, so a struct derived from one of these gets the default plan
	// and is sent by its members. WriteStruct and ReadStruct both take their plan from here, which
	// keeps the two sides in step; a change here changes the wire format.
	FStructEncoding GetStructEncoding(const UScriptStruct* Struct)
	{
		FStructEncoding Encoding;
		if (Struct == TBaseStructure<FVector>::Get())
		{
			Encoding.Vector = EVectorEncoding::Raw;
		}
		else if (Struct == FVector_NetQuantize::StaticStruct())
		{
			Encoding.Vector = EVectorEncoding::Quantized;
			Encoding.Scale = 1.f;
		}
		else if (Struct == FVector_NetQuantize10::StaticStruct())
		{
			Encoding.Vector = EVectorEncoding::Quantized;
			Encoding.Scale = 10.f;
		}
		else if (Struct == FVector_NetQuantize100::StaticStruct())
		{
			Encoding.Vector = EVectorEncoding::Quantized;
			Encoding.Scale = 100.f;
		}
		else if (Struct == FVector_NetQuantizeNormal::StaticStruct())
		{
			Encoding.Vector = EVectorEncoding::Normal;
		}
		else if (Struct == TBaseStructure<FRotator>::Get())
		{
			Encoding.NumRawFloats = 3;
		}
		else if (Struct == TBaseStructure<FQuat>::Get())
		{
			Encoding.NumRawFloats = 4;
		}
		else if (Struct == TBaseStructure<FVector2D>::Get())
		{
			Encoding.NumRawFloats = 2;
		}
		return Encoding;
	}

	bool IsSerializable(const UProperty* Property, int32 Depth);

	// A struct qualifies when it has a known encoding or at least one member that can cross.
	// WriteStruct and ReadStruct skip its other members by the same test.
	bool IsSerializableStruct(const UScriptStruct* Struct, int32 Depth)
	{
		// The property first asked about has depth 0, and each nested struct or array adds one. A
		// struct at depth 4 still crosses and one at depth 5 does not, which also ends the
		// recursion for a struct that holds an array of itself.
		if (!Struct || Depth > MaxStructDepth)
		{
			return false;
		}
		const FStructEncoding Encoding = GetStructEncoding(Struct);
		if (Encoding.Vector != EVectorEncoding::None || Encoding.NumRawFloats > 0)
		{
			return true;
		}
		for (const UProperty* Inner = Struct->PropertyLink; Inner; Inner = Inner->PropertyLinkNext)
		{
			if (IsSerializable(Inner, Depth + 1))
			{
				return true;
			}
		}
		return false;
	}

	// The one test for what goes on the wire. Writing and reading both ask it, so a refused
	// property costs no bytes on either side and does not shift what follows.
	bool IsSerializable(const UProperty* Property, int32 Depth)
	{
		if (!Property || Property->HasAnyPropertyFlags(CPF_RepSkip))
		{
			return false;
		}
		if (Property->IsA(UNumericProperty::StaticClass()) || Property->IsA(UBoolProperty::StaticClass())
			|| Property->IsA(UNameProperty::StaticClass()) || Property->IsA(UStrProperty::StaticClass())
			|| Property->IsA(UObjectPropertyBase::StaticClass()) || Property->IsA(UEnumProperty::StaticClass()))
		{
			return true;
		}
		if (const UStructProperty* StructProperty = Cast<UStructProperty>(const_cast<UProperty*>(Property)))
		{
			return IsSerializableStruct(StructProperty->Struct, Depth);
		}
		if (const UArrayProperty* ArrayProperty = Cast<UArrayProperty>(const_cast<UProperty*>(Property)))
		{
			// WriteElement and ReadElement reach the array through TypeOps, so one without it
			// cannot cross. The element type must qualify as well.
			return ArrayProperty->Inner && ArrayProperty->TypeOps && ArrayProperty->TypeOps->ArrayNum && IsSerializable(ArrayProperty->Inner, Depth + 1);
		}
		return false;
	}

	std::string ToUtf8(const FString& Text)
	{
		return FStringConversion::TCHARToUTF8(*Text, Text.Len());
	}

	FString FromUtf8(const std::string& Text)
	{
		const std::u16string Wide = FStringConversion::UTF8ToTCHAR(Text.data(), static_cast<int32>(Text.size()));
		// The cast relies on TCHAR being 16 bits wide, like char16_t.
		return FString(static_cast<int32>(Wide.size()), reinterpret_cast<const TCHAR*>(Wide.data()));
	}

	// Picks the wire type by width, with floating point told apart only at 4 and 8 bytes. Signed
	// values travel as their bit pattern, so an int16 of -1 goes out as FF FF and reads back as
	// -1. Any other width writes nothing, and ReadNumeric matches that.
	void WriteNumeric(FPacketWriter& Writer, const UNumericProperty* Property, const void* Value)
	{
		switch (Property->ElementSize)
		{
		case 1: Writer.WriteUInt8(*static_cast<const uint8*>(Value)); break;
		case 2: Writer.WriteUInt16(*static_cast<const uint16*>(Value)); break;
		case 4:
			if (Property->IsFloatingPoint())
			{
				Writer.WriteFloat(*static_cast<const float*>(Value));
			}
			else
			{
				Writer.WriteUInt32(*static_cast<const uint32*>(Value));
			}
			break;
		case 8:
			if (Property->IsFloatingPoint())
			{
				Writer.WriteDouble(*static_cast<const double*>(Value));
			}
			else
			{
				Writer.WriteUInt64(*static_cast<const uint64*>(Value));
			}
			break;
		default: break;
		}
	}

	// An enum-typed byte must name one of its enumerators: a role of 9 is no role at all.
	void CheckEnumValue(FPacketReader& Reader, const UEnum* Enum, int64 Value)
	{
		// A null Enum means a plain number, which accepts any value. After a failed read the value
		// is only a placeholder, so it is not judged.
		if (Enum && !Reader.IsError() && !Enum->IsValidEnumValue(Value))
		{
			Reader.SetError(EPacketError::OutOfRange);
		}
	}

	void ReadNumeric(FPacketReader& Reader, const UNumericProperty* Property, void* Value)
	{
		switch (Property->ElementSize)
		{
		case 1:
		{
			const uint8 Byte = Reader.ReadUInt8();
			CheckEnumValue(Reader, Property->GetIntPropertyEnum(), Byte);
			*static_cast<uint8*>(Value) = Byte;
			break;
		}
		case 2: *static_cast<uint16*>(Value) = Reader.ReadUInt16(); break;
		case 4:
			if (Property->IsFloatingPoint())
			{
				*static_cast<float*>(Value) = Reader.ReadFloat();
			}
			else
			{
				*static_cast<uint32*>(Value) = Reader.ReadUInt32();
			}
			break;
		case 8:
			if (Property->IsFloatingPoint())
			{
				*static_cast<double*>(Value) = Reader.ReadDouble();
			}
			else
			{
				*static_cast<uint64*>(Value) = Reader.ReadUInt64();
			}
			break;
		default: break;
		}
	}

	// Treats the value as a plain run of floats from its first byte, so Num must fit the layout of
	// the struct behind it.
	void WriteFloats(FPacketWriter& Writer, const void* Value, int32 Num)
	{
		const float* Floats = static_cast<const float*>(Value);
		for (int32 Index = 0; Index < Num; ++Index)
		{
			Writer.WriteFloat(Floats[Index]);
		}
	}

	void ReadFloats(FPacketReader& Reader, void* Value, int32 Num)
	{
		float* Floats = static_cast<float*>(Value);
		for (int32 Index = 0; Index < Num; ++Index)
		{
			Floats[Index] = Reader.ReadFloat();
		}
	}

	// Declared ahead because structs and arrays recurse into their elements.
	void WriteElement(FPacketWriter& Writer, const UProperty* Property, const void* Value, const INetObjectMap& ObjectMap, int32 Depth);
	void ReadElement(FPacketReader& Reader, const UProperty* Property, void* Value, const INetObjectMap& ObjectMap, int32 Depth);

	// Tries the vector encoding first, then raw floats, and otherwise the members in PropertyLink
	// order. No names or member counts are sent, so both ends need the same struct definition, and
	// ReadStruct must make the same choices in the same order.
	void WriteStruct(FPacketWriter& Writer, const UScriptStruct* Struct, const void* Value, const INetObjectMap& ObjectMap, int32 Depth)
	{
		const FStructEncoding Encoding = GetStructEncoding(Struct);
		// Used only in the Quantized and Normal cases, where GetStructEncoding has matched a
		// vector type.
		const FVector& Vector = *static_cast<const FVector*>(Value);
		switch (Encoding.Vector)
		{
		case EVectorEncoding::Raw:
			WriteFloats(Writer, Value, 3);
			return;
		case EVectorEncoding::Quantized:
			Writer.WriteQuantizedFloat(Vector.X, Encoding.Scale);
			Writer.WriteQuantizedFloat(Vector.Y, Encoding.Scale);
			Writer.WriteQuantizedFloat(Vector.Z, Encoding.Scale);
			return;
		case EVectorEncoding::Normal:
			// A component that has drifted to 1.0001 is sent as 1.
			Writer.WriteQuantizedFloat(FMath::Clamp(Vector.X, -1.f, 1.f), NormalScale);
			Writer.WriteQuantizedFloat(FMath::Clamp(Vector.Y, -1.f, 1.f), NormalScale);
			Writer.WriteQuantizedFloat(FMath::Clamp(Vector.Z, -1.f, 1.f), NormalScale);
			return;
		case EVectorEncoding::None:
			break;
		}
		if (Encoding.NumRawFloats > 0)
		{
			WriteFloats(Writer, Value, Encoding.NumRawFloats);
			return;
		}
		for (const UProperty* Inner = Struct->PropertyLink; Inner; Inner = Inner->PropertyLinkNext)
		{
			if (IsSerializable(Inner, Depth + 1))
			{
				// A fixed-size member array is one property with ArrayDim elements, sent without a
				// count because both ends know it.
				for (int32 Index = 0; Index < Inner->ArrayDim; ++Index)
				{
					WriteElement(Writer, Inner, Inner->ContainerPtrToValuePtr<void>(Value, Index), ObjectMap, Depth + 1);
				}
			}
		}
	}

	// A failure part way can leave Value half updated: earlier fields hold new data and a number
	// that failed to read is stored as zero. Check Reader before using the result.
	void ReadStruct(FPacketReader& Reader, const UScriptStruct* Struct, void* Value, const INetObjectMap& ObjectMap, int32 Depth)
	{
		const FStructEncoding Encoding = GetStructEncoding(Struct);
		FVector& Vector = *static_cast<FVector*>(Value);
		switch (Encoding.Vector)
		{
		case EVectorEncoding::Raw:
			ReadFloats(Reader, Value, 3);
			return;
		case EVectorEncoding::Quantized:
			Vector.X = Reader.ReadQuantizedFloat(Encoding.Scale);
			Vector.Y = Reader.ReadQuantizedFloat(Encoding.Scale);
			Vector.Z = Reader.ReadQuantizedFloat(Encoding.Scale);
			return;
		case EVectorEncoding::Normal:
			// Clamped again because the packed integer can stand for far more than the 1 the
			// writer allows.
			Vector.X = FMath::Clamp(Reader.ReadQuantizedFloat(NormalScale), -1.f, 1.f);
			Vector.Y = FMath::Clamp(Reader.ReadQuantizedFloat(NormalScale), -1.f, 1.f);
			Vector.Z = FMath::Clamp(Reader.ReadQuantizedFloat(NormalScale), -1.f, 1.f);
			return;
		case EVectorEncoding::None:
			break;
		}
		if (Encoding.NumRawFloats > 0)
		{
			ReadFloats(Reader, Value, Encoding.NumRawFloats);
			return;
		}
		for (const UProperty* Inner = Struct->PropertyLink; Inner; Inner = Inner->PropertyLinkNext)
		{
			if (IsSerializable(Inner, Depth + 1))
			{
				for (int32 Index = 0; Index < Inner->ArrayDim; ++Index)
				{
					ReadElement(Reader, Inner, Inner->ContainerPtrToValuePtr<void>(Value, Index), ObjectMap, Depth + 1);
				}
			}
		}
	}

	// Encodes one element with no type tag in front, so ReadElement must pick the same branch from
	// its own copy of the property. A new type needs a branch in both and an entry in
	// IsSerializable.
	void WriteElement(FPacketWriter& Writer, const UProperty* Property, const void* Value, const INetObjectMap& ObjectMap, int32 Depth)
	{
		UProperty* Mutable = const_cast<UProperty*>(Property);
		if (const UBoolProperty* Bool = Cast<UBoolProperty>(Mutable))
		{
			Writer.WriteBool(Bool->GetPropertyValue(Value));
		}
		else if (const UEnumProperty* Enum = Cast<UEnumProperty>(Mutable))
		{
			if (Enum->GetUnderlyingProperty())
			{
				WriteNumeric(Writer, Enum->GetUnderlyingProperty(), Value);
			}
		}
		else if (const UNumericProperty* Numeric = Cast<UNumericProperty>(Mutable))
		{
			WriteNumeric(Writer, Numeric, Value);
		}
		else if (Property->IsA(UNameProperty::StaticClass()))
		{
			const FName& Name = *static_cast<const FName*>(Value);
			// None is sent as an empty string, which ReadElement turns back into a default FName.
			Writer.WriteString(Name.IsNone() ? std::string() : ToUtf8(Name.ToString()), MaxNetStringBytes);
		}
		else if (Property->IsA(UStrProperty::StaticClass()))
		{
			Writer.WriteString(ToUtf8(*static_cast<const FString*>(Value)), MaxNetStringBytes);
		}
		else if (const UClassProperty* ClassProperty = Cast<UClassProperty>(Mutable))
		{
			// This branch must come before UObjectPropertyBase, from which UClassProperty derives.
			// Classes travel by path name and other objects by net id.
			const UObject* Class = ClassProperty->GetObjectPropertyValue(Value);
			Writer.WriteString(Class ? ToUtf8(Class->GetPathName()) : std::string(), MaxNetStringBytes);
		}
		else if (const UObjectPropertyBase* ObjectProperty = Cast<UObjectPropertyBase>(Mutable))
		{
			// The id comes from the object map, so it names the right object only if the map at
			// the other end agrees.
			Writer.WritePackedUInt(ObjectMap.GetNetIdForObject(ObjectProperty->GetObjectPropertyValue(Value)));
		}
		else if (const UStructProperty* StructProperty = Cast<UStructProperty>(Mutable))
		{
			WriteStruct(Writer, StructProperty->Struct, Value, ObjectMap, Depth);
		}
		else if (const UArrayProperty* ArrayProperty = Cast<UArrayProperty>(Mutable))
		{
			const int32 Num = ArrayProperty->TypeOps->ArrayNum(Value);
			if (Num > MaxNetArrayNum)
			{
				// Larger than any reader accepts: fail here (TooLong) rather than send what will be refused.
				static const uint8 OverLimit = 0;
				// One byte against a limit of zero takes the TooLong branch of WriteBytes, which
				// adds nothing to the buffer.
				Writer.WriteBytes(&OverLimit, 1, 0);
				return;
			}
			// The count goes first, then the elements: three uint8 values 5, 6 and 7 become 03 05
			// 06 07.
			Writer.WritePackedUInt(static_cast<uint64>(Num));
			void* MutableArray = const_cast<void*>(Value);
			for (int32 Index = 0; Index < Num; ++Index)
			{
				WriteElement(Writer, ArrayProperty->Inner, ArrayProperty->TypeOps->ArrayElement(MutableArray, Index), ObjectMap, Depth + 1);
			}
		}
	}

	void ReadElement(FPacketReader& Reader, const UProperty* Property, void* Value, const INetObjectMap& ObjectMap, int32 Depth)
	{
		// Lets the member loop in ReadStruct run on after a failure without touching more members.
		if (Reader.IsError())
		{
			return;
		}
		UProperty* Mutable = const_cast<UProperty*>(Property);
		if (const UBoolProperty* Bool = Cast<UBoolProperty>(Mutable))
		{
			Bool->SetPropertyValue(Value, Reader.ReadBool());
		}
		else if (const UEnumProperty* Enum = Cast<UEnumProperty>(Mutable))
		{
			if (UNumericProperty* Underlying = Enum->GetUnderlyingProperty())
			{
				ReadNumeric(Reader, Underlying, Value);
				// The value is already stored when it is checked, so a bad enumerator sits in
				// Value until the caller sees the error.
				CheckEnumValue(Reader, Enum->GetEnum(), Reader.IsError() ? 0 : Underlying->GetSignedIntPropertyValue(Value));
			}
		}
		else if (const UNumericProperty* Numeric = Cast<UNumericProperty>(Mutable))
		{
			ReadNumeric(Reader, Numeric, Value);
		}
		else if (Property->IsA(UNameProperty::StaticClass()))
		{
			std::string Text;
			// A failed read leaves the old name in place.
			if (Reader.ReadString(Text, MaxNetStringBytes))
			{
				*static_cast<FName*>(Value) = Text.empty() ? FName() : FName(FromUtf8(Text));
			}
		}
		else if (Property->IsA(UStrProperty::StaticClass()))
		{
			std::string Text;
			if (Reader.ReadString(Text, MaxNetStringBytes))
			{
				*static_cast<FString*>(Value) = FromUtf8(Text);
			}
		}
		else if (const UClassProperty* ClassProperty = Cast<UClassProperty>(Mutable))
		{
			std::string Path;
			if (Reader.ReadString(Path, MaxNetStringBytes))
			{
				// A class the peer names but this build does not have, or of the wrong kind, is null.
				UClass* Class = Path.empty() ? nullptr : FindObject<UClass>(nullptr, *FromUtf8(Path));
				// MetaClass, when set, is the base class the value must derive from; PropertyClass
				// is the fallback.
				const UClass* Limit = ClassProperty->MetaClass ? ClassProperty->MetaClass : ClassProperty->PropertyClass;
				ClassProperty->SetObjectPropertyValue(Value, Class && (!Limit || Class->IsChildOf(Limit)) ? Class : nullptr);
			}
		}
		else if (const UObjectPropertyBase* ObjectProperty = Cast<UObjectPropertyBase>(Mutable))
		{
			const uint32 NetId = static_cast<uint32>(Reader.ReadPackedUInt(MaxNetId));
			if (!Reader.IsError())
			{
				UObject* Object = ObjectMap.GetObjectForNetId(NetId);
				// An object of the wrong class becomes null instead of a Reader error, so the
				// fields after it are still read.
				if (Object && ObjectProperty->PropertyClass && !Object->IsA(ObjectProperty->PropertyClass))
				{
					Object = nullptr;
				}
				ObjectProperty->SetObjectPropertyValue(Value, Object);
			}
		}
		else if (const UStructProperty* StructProperty = Cast<UStructProperty>(Mutable))
		{
			ReadStruct(Reader, StructProperty->Struct, Value, ObjectMap, Depth);
		}
		else if (const UArrayProperty* ArrayProperty = Cast<UArrayProperty>(Mutable))
		{
			// The limit is the one WriteElement enforces. The error check comes before the resize,
			// so a refused count leaves the array untouched.
			const int32 Num = static_cast<int32>(Reader.ReadPackedUInt(MaxNetArrayNum));
			if (Reader.IsError())
			{
				return;
			}
			ArrayProperty->TypeOps->ArraySetNum(Value, Num);
			for (int32 Index = 0; Index < Num && !Reader.IsError(); ++Index)
			{
				ReadElement(Reader, ArrayProperty->Inner, ArrayProperty->TypeOps->ArrayElement(Value, Index), ObjectMap, Depth + 1);
			}
		}
	}
}

// Starts at depth 0 as NetSerializeValue and NetDeserializeValue do, so the answer matches what
// they will send and read.
bool IsNetSerializableProperty(const UProperty* Property)
{
	return IsSerializable(Property, 0);
}

// Value points at the property's own first element, not at its container. A property that cannot
// cross writes nothing and sets no error.
void NetSerializeValue(FPacketWriter& Writer, const UProperty* Property, const void* Value, const INetObjectMap& ObjectMap)
{
	if (!IsSerializable(Property, 0))
	{
		return;
	}
	for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
	{
		// Steps through a fixed-size array: an int32 property with ArrayDim 3 is read at offsets
		// 0, 4 and 8.
		WriteElement(Writer, Property, static_cast<const uint8*>(Value) + Index * Property->ElementSize, ObjectMap, 0);
	}
}

// Value must already be constructed, since strings and arrays are assigned in place. Calls must
// follow the order of the matching writes, because nothing in the stream says which property comes
// next.
void NetDeserializeValue(FPacketReader& Reader, const UProperty* Property, void* Value, const INetObjectMap& ObjectMap)
{
	if (!IsSerializable(Property, 0))
	{
		return;
	}
	for (int32 Index = 0; Index < Property->ArrayDim && !Reader.IsError(); ++Index)
	{
		ReadElement(Reader, Property, static_cast<uint8*>(Value) + Index * Property->ElementSize, ObjectMap, 0);
	}
}

// Sends the parameters in PropertyLink order and leaves out the return value. Both ends need the
// same signature, as no names are written.
void WriteRemoteCallParms(FPacketWriter& Writer, const UFunction* Function, const void* Parms, const INetObjectMap& ObjectMap)
{
	for (const UProperty* Property = Function->PropertyLink; Property; Property = Property->PropertyLinkNext)
	{
		if (Property->HasAnyPropertyFlags(CPF_Parm) && !Property->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			NetSerializeValue(Writer, Property, Property->ContainerPtrToValuePtr<void>(Parms), ObjectMap);
		}
	}
}

// Parms must hold constructed values, as an FNetParmsBlock provides. A parameter that cannot cross
// is skipped and keeps the value it had.
void ReadRemoteCallParms(FPacketReader& Reader, const UFunction* Function, void* Parms, const INetObjectMap& ObjectMap)
{
	for (const UProperty* Property = Function->PropertyLink; Property && !Reader.IsError(); Property = Property->PropertyLinkNext)
	{
		if (Property->HasAnyPropertyFlags(CPF_Parm) && !Property->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			NetDeserializeValue(Reader, Property, Property->ContainerPtrToValuePtr<void>(Parms), ObjectMap);
		}
	}
	// The parameters must use up the reader exactly; bytes left over mean the two ends disagree
	// about the call.
	if (!Reader.IsError() && !Reader.IsAtEnd())
	{
		Reader.SetError(EPacketError::TrailingBytes);
	}
}

namespace
{
	// Generous for every engine type; the generated code never aligns parameters more strictly.
	constexpr size_t BlockAlignment = 16;

	void* AllocateZeroed(size_t SizeBytes)
	{
		// The size passed to aligned_alloc should be a multiple of the alignment: 20 becomes 35 /
		// 16 * 16 = 32, and 0 becomes 16.
		const size_t Rounded = ((SizeBytes > 0 ? SizeBytes : 1) + BlockAlignment - 1) / BlockAlignment * BlockAlignment;
		void* Data = std::aligned_alloc(BlockAlignment, Rounded);
		std::memset(Data, 0, Rounded);
		return Data;
	}
}

// Owns the parameter memory for one call to Function. Each parameter, the return value included,
// is constructed in place so that it can be assigned to and later destroyed.
FNetParmsBlock::FNetParmsBlock(const UFunction* InFunction)
	: Function(InFunction)
	, Data(AllocateZeroed(InFunction->ParmsSize))
{
	for (const UProperty* Property = Function->PropertyLink; Property; Property = Property->PropertyLinkNext)
	{
		if (Property->HasAnyPropertyFlags(CPF_Parm))
		{
			Property->InitializeValue_InContainer(Data);
		}
	}
}

FNetParmsBlock::~FNetParmsBlock()
{
	// Uses the same filter as the constructor, so each parameter built there is destroyed once,
	// before its memory goes. Function must still exist at this point.
	for (const UProperty* Property = Function->PropertyLink; Property; Property = Property->PropertyLinkNext)
	{
		if (Property->HasAnyPropertyFlags(CPF_Parm))
		{
			Property->DestroyValue_InContainer(Data);
		}
	}
	std::free(Data);
}

// Owns one constructed value of the property's type, held outside any object.
FNetPropertyValue::FNetPropertyValue(const UProperty* InProperty)
	: Property(InProperty)
	// A bitfield bool addresses a byte past its storage offset, so leave room for the whole unit.
	, Data(AllocateZeroed(static_cast<size_t>(InProperty->GetSize()) + 8))
{
	Property->InitializeValue(Data);
}

FNetPropertyValue::FNetPropertyValue(FNetPropertyValue&& Other)
	: Property(Other.Property)
	, Data(Other.Data)
{
	// Ownership has moved; the null keeps the other destructor from destroying and freeing the
	// same value.
	Other.Data = nullptr;
}

FNetPropertyValue::~FNetPropertyValue()
{
	if (Data)
	{
		Property->DestroyValue(Data);
		std::free(Data);
	}
}
