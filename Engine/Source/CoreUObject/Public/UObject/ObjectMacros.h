// Reflection macros, flags and the declaration helpers that generated code expands to.
#pragma once

#include "CoreTypes.h"
#include <new>

#ifndef COREUOBJECT_API
#define COREUOBJECT_API
#endif

#define NO_API

// Forward declarations are enough here because the thunk type uses only pointers and references.
// The constructor macros further down call X.GetObj(), so FObjectInitializer must be complete
// wherever a class expands them.
class UObject;
class UClass;
class UFunction;
struct FFrame;
class FObjectInitializer;

// Markers read by the header tool; the compiler sees nothing of them.
#define UCLASS(...)
#define UINTERFACE(...)
#define USTRUCT(...)
#define UENUM(...)
#define UPROPERTY(...)
#define UFUNCTION(...)
#define UPARAM(...)
#define UMETA(...)
#define UDELEGATE(...)

// The ## operator pastes its operands unexpanded. The extra macro level lets CURRENT_FILE_ID and
// __LINE__ expand first; pasting directly would join the literal words instead of their values.
#define BODY_MACRO_COMBINE_INNER(A, B, C, D) A##B##C##D
#define BODY_MACRO_COMBINE(A, B, C, D) BODY_MACRO_COMBINE_INNER(A, B, C, D)

#define GENERATED_BODY(...) BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY)
#define GENERATED_UCLASS_BODY(...) BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY_LEGACY)
#define GENERATED_USTRUCT_BODY(...) GENERATED_BODY()

// The delegate name and parameters are dropped by the preprocessor; the macro chosen by file and
// line has to supply the whole declaration. The parameter count in the name therefore changes
// nothing in the expansion.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName) BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(DelegateName, ...) BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(DelegateName, ...) BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(DelegateName, ...) BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE)

// Native function thunk: Context is the object, Stack holds the parameter block.
#define RESULT_DECL void* const Z_Param__Result
// A thunk returns void and hands any result back through the untyped Z_Param__Result, so its body
// must know the type to write there.
typedef void (*FNativeFuncPtr)(UObject* Context, FFrame& Stack, RESULT_DECL);
#define DECLARE_FUNCTION(Func) static void Func(UObject* Context, FFrame& Stack, RESULT_DECL)
// Leaves out static because C++ forbids repeating it on a member definition outside the class.
// Func is then written with its class, as in AMyActor::execFire.
#define DEFINE_FUNCTION(Func) void Func(UObject* Context, FFrame& Stack, RESULT_DECL)

enum EObjectFlags : uint32
{
	// Not a bit that can be tested for: UObject::HasAnyFlags(RF_NoFlags) is false and
	// HasAllFlags(RF_NoFlags) is true for every object.
	RF_NoFlags = 0x00000000,
	RF_Public = 0x00000001,
	RF_Standalone = 0x00000002,
	RF_MarkAsNative = 0x00000004,
	RF_Transactional = 0x00000008,
	RF_ClassDefaultObject = 0x00000010,
	RF_ArchetypeObject = 0x00000020,
	RF_Transient = 0x00000040,
	RF_MarkAsRootSet = 0x00000080,
	RF_DefaultSubObject = 0x00040000,
	RF_BeginDestroyed = 0x00008000,
	RF_FinishDestroyed = 0x00010000,
};
// The built-in operators would yield an integer, which does not convert back to the enum without a
// cast. RF_Public | RF_Transient stays an EObjectFlags holding 0x41.
inline EObjectFlags operator|(EObjectFlags A, EObjectFlags B) { return EObjectFlags(uint32(A) | uint32(B)); }
inline EObjectFlags operator&(EObjectFlags A, EObjectFlags B) { return EObjectFlags(uint32(A) & uint32(B)); }
// Lets UObject::ClearFlags mask bits out: ~RF_Transient is 0xFFFFFFBF, and 0x41 & 0xFFFFFFBF
// leaves 0x01. The fixed uint32 underlying type makes values without an enumerator valid.
inline EObjectFlags operator~(EObjectFlags A) { return EObjectFlags(~uint32(A)); }

enum EClassFlags : uint32
{
	CLASS_None = 0x00000000u,
	CLASS_Abstract = 0x00000001u,
	CLASS_DefaultConfig = 0x00000002u,
	CLASS_Config = 0x00000004u,
	CLASS_Transient = 0x00000008u,
	CLASS_Parsed = 0x00000010u,
	CLASS_AdvancedDisplay = 0x00000040u,
	CLASS_Native = 0x00000080u,
	CLASS_NoExport = 0x00000100u,
	CLASS_NotPlaceable = 0x00000200u,
	CLASS_PerObjectConfig = 0x00000400u,
	CLASS_EditInlineNew = 0x00001000u,
	CLASS_CollapseCategories = 0x00002000u,
	CLASS_Interface = 0x00004000u,
	CLASS_Const = 0x00010000u,
	CLASS_CompiledFromBlueprint = 0x00040000u,
	CLASS_MinimalAPI = 0x00080000u,
	CLASS_RequiredAPI = 0x00100000u,
	CLASS_DefaultToInstanced = 0x00200000u,
	CLASS_HasInstancedReference = 0x00800000u,
	CLASS_Hidden = 0x01000000u,
	CLASS_Deprecated = 0x02000000u,
	CLASS_Intrinsic = 0x10000000u,
	CLASS_Constructed = 0x20000000u,
	CLASS_ConfigDoNotCheckDefaults = 0x40000000u,
	// The top bit, which fits because the enum is fixed to uint32; a signed 32-bit type could not
	// hold this value.
	CLASS_NewerVersionExists = 0x80000000u,

	// Flags a class takes over from its base.
	CLASS_Inherit = CLASS_Transient | CLASS_DefaultConfig | CLASS_Config | CLASS_PerObjectConfig | CLASS_ConfigDoNotCheckDefaults
		| CLASS_NotPlaceable | CLASS_Const | CLASS_HasInstancedReference | CLASS_Deprecated | CLASS_DefaultToInstanced,
};
// Unlike the object flags, there is no operator~ here. ~Flags is a plain uint32, so clearing a
// class flag takes an explicit cast back to EClassFlags.
inline EClassFlags operator|(EClassFlags A, EClassFlags B) { return EClassFlags(uint32(A) | uint32(B)); }
inline EClassFlags operator&(EClassFlags A, EClassFlags B) { return EClassFlags(uint32(A) & uint32(B)); }

// A plain integer rather than an enum, so the masks combine and invert with the built-in operators
// and no casts.
typedef uint64 EPropertyFlags;
#define CPF_None 0ull
#define CPF_Edit 0x0000000000000001ull
#define CPF_ConstParm 0x0000000000000002ull
#define CPF_BlueprintVisible 0x0000000000000004ull
#define CPF_ExportObject 0x0000000000000008ull
#define CPF_BlueprintReadOnly 0x0000000000000010ull
#define CPF_Net 0x0000000000000020ull
#define CPF_EditFixedSize 0x0000000000000040ull
#define CPF_Parm 0x0000000000000080ull
#define CPF_OutParm 0x0000000000000100ull
#define CPF_ZeroConstructor 0x0000000000000200ull
#define CPF_ReturnParm 0x0000000000000400ull
#define CPF_DisableEditOnTemplate 0x0000000000000800ull
#define CPF_Transient 0x0000000000002000ull
#define CPF_Config 0x0000000000004000ull
#define CPF_DisableEditOnInstance 0x0000000000010000ull
#define CPF_EditConst 0x0000000000020000ull
#define CPF_GlobalConfig 0x0000000000040000ull
#define CPF_InstancedReference 0x0000000000080000ull
#define CPF_DuplicateTransient 0x0000000000200000ull
#define CPF_SaveGame 0x0000000001000000ull
#define CPF_NoClear 0x0000000002000000ull
#define CPF_ReferenceParm 0x0000000008000000ull
#define CPF_BlueprintAssignable 0x0000000010000000ull
#define CPF_Deprecated 0x0000000020000000ull
#define CPF_IsPlainOldData 0x0000000040000000ull
#define CPF_RepSkip 0x0000000080000000ull
// The first flag beyond 32 bits. Passing property flags through a uint32 would silently drop this
// one and all those after it.
#define CPF_RepNotify 0x0000000100000000ull
#define CPF_Interp 0x0000000200000000ull
#define CPF_NonTransactional 0x0000000400000000ull
#define CPF_EditorOnly 0x0000000800000000ull
#define CPF_NoDestructor 0x0000001000000000ull
#define CPF_AutoWeak 0x0000004000000000ull
#define CPF_ContainsInstancedReference 0x0000008000000000ull
#define CPF_AssetRegistrySearchable 0x0000010000000000ull
#define CPF_SimpleDisplay 0x0000020000000000ull
#define CPF_AdvancedDisplay 0x0000040000000000ull
#define CPF_Protected 0x0000080000000000ull
#define CPF_BlueprintCallable 0x0000100000000000ull
#define CPF_BlueprintAuthorityOnly 0x0000200000000000ull
#define CPF_NativeAccessSpecifierPublic 0x0010000000000000ull
#define CPF_NativeAccessSpecifierProtected 0x0020000000000000ull
#define CPF_NativeAccessSpecifierPrivate 0x0040000000000000ull

enum EFunctionFlags : uint32
{
	FUNC_None = 0x00000000,
	FUNC_Final = 0x00000001,
	FUNC_RequiredAPI = 0x00000002,
	FUNC_BlueprintAuthorityOnly = 0x00000004,
	FUNC_BlueprintCosmetic = 0x00000008,
	FUNC_Net = 0x00000040,
	FUNC_NetReliable = 0x00000080,
	FUNC_NetRequest = 0x00000100,
	FUNC_Exec = 0x00000200,
	FUNC_Native = 0x00000400,
	FUNC_Event = 0x00000800,
	FUNC_NetResponse = 0x00001000,
	FUNC_Static = 0x00002000,
	FUNC_NetMulticast = 0x00004000,
	FUNC_MulticastDelegate = 0x00010000,
	FUNC_Public = 0x00020000,
	FUNC_Private = 0x00040000,
	FUNC_Protected = 0x00080000,
	FUNC_Delegate = 0x00100000,
	FUNC_NetServer = 0x00200000,
	FUNC_HasOutParms = 0x00400000,
	FUNC_HasDefaults = 0x00800000,
	FUNC_NetClient = 0x01000000,
	FUNC_DLLImport = 0x02000000,
	FUNC_BlueprintCallable = 0x04000000,
	FUNC_BlueprintEvent = 0x08000000,
	FUNC_BlueprintPure = 0x10000000,
	FUNC_EditorOnly = 0x20000000,
	FUNC_Const = 0x40000000,
	FUNC_NetValidate = 0x80000000,

	// A mask of several bits, 0x012040C0, so HasAnyFunctionFlags and HasAllFunctionFlags answer
	// very different questions with it. A reliable server function contributes 0x40 | 0x80 |
	// 0x200000 = 0x2000C0. FUNC_NetRequest, FUNC_NetResponse and FUNC_NetValidate lie outside the
	// mask and are lost when flags are filtered through it.
	FUNC_NetFuncFlags = FUNC_Net | FUNC_NetReliable | FUNC_NetServer | FUNC_NetClient | FUNC_NetMulticast,
};
inline EFunctionFlags operator|(EFunctionFlags A, EFunctionFlags B) { return EFunctionFlags(uint32(A) | uint32(B)); }
inline EFunctionFlags operator&(EFunctionFlags A, EFunctionFlags B) { return EFunctionFlags(uint32(A) & uint32(B)); }

// Has no operators of its own: combining two flags gives an integer, which
// UScriptStruct::StructFlags, a uint32, takes without a cast. STRUCT_Native | STRUCT_Atomic is
// 0x11.
enum EStructFlags : uint32
{
	STRUCT_NoFlags = 0x00000000,
	STRUCT_Native = 0x00000001,
	STRUCT_Atomic = 0x00000010,
	STRUCT_Immutable = 0x00000020,
};

namespace UE4CodeGen_Private { struct FClassParams; }

// What GENERATED_BODY declares for every class: its type aliases and access to its class object.
#define DECLARE_CLASS(TClass, TSuperClass, TStaticFlags, TPackage, TRequiredAPI) \
public: \
	typedef TSuperClass Super; \
	typedef TClass ThisClass; \
	TRequiredAPI static UClass* GetPrivateStaticClass(); \
	inline static UClass* StaticClass() { return GetPrivateStaticClass(); } \
	inline static const TCHAR* StaticPackage() { return TPackage; } \
	inline static EClassFlags StaticClassFlags() { return EClassFlags(TStaticFlags); }

// Placement new builds the object in memory the initializer already holds, so nothing is allocated
// here. Being static, the function has a plain address that fits UClass::ClassConstructorType,
// which is how IMPLEMENT_CLASS passes it on.
#define DEFINE_DEFAULT_OBJECT_INITIALIZER_CONSTRUCTOR_CALL(TClass) \
	static void __DefaultConstructor(const FObjectInitializer& X) { new (X.GetObj()) TClass(X); }
// Defines the same function name as the macro above, so a class can expand only one of the two.
// The initializer is not passed to TClass(); the UObject base takes its identity from the one on
// the construction stack, which must therefore be in place when this runs.
#define DEFINE_DEFAULT_CONSTRUCTOR_CALL(TClass) \
	static void __DefaultConstructor(const FObjectInitializer& X) { new (X.GetObj()) TClass(); }
