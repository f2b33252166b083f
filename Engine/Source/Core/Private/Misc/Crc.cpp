// CRC-32 tables and the string hashes built on them.
#include "Misc/Crc.h"
#include "Misc/Char.h"

namespace
{
	// Each entry is the CRC remainder of its own index after eight shifts through the reflected
	// polynomial, letting CrcByte handle a byte in one lookup. Index 128 is shifted to 1 in seven
	// steps, and the eighth makes its entry 0xEDB88320.
	struct FCrcTable
	{
		uint32 Entries[256];

		FCrcTable()
		{
			for (uint32 Index = 0; Index < 256; ++Index)
			{
				uint32 Value = Index;
				for (int32 Bit = 0; Bit < 8; ++Bit)
				{
					Value = (Value & 1) ? (Value >> 1) ^ 0xEDB88320u : (Value >> 1);
				}
				Entries[Index] = Value;
			}
		}
	};

	// Built on first use, so hashing works during static initialisation too.
	const uint32* GetCrcTable()
	{
		static const FCrcTable Table;
		return Table.Entries;
	}

	FORCEINLINE uint32 CrcByte(const uint32* Table, uint32 CRC, uint8 Byte)
	{
		return (CRC >> 8) ^ Table[(CRC ^ Byte) & 0xFF];
	}
}

uint32 FCrc::MemCrc32(const void* Data, int32 Length, uint32 CRC)
{
	const uint32* Table = GetCrcTable();
	const uint8* Bytes = static_cast<const uint8*>(Data);
	// This undoes the inversion on return, so passing an earlier result as CRC continues that
	// checksum over the next block.
	CRC = ~CRC;
	for (int32 Index = 0; Index < Length; ++Index)
	{
		CRC = CrcByte(Table, CRC, Bytes[Index]);
	}
	return ~CRC;
}

uint32 FCrc::StrCrc32(const TCHAR* Data, uint32 CRC)
{
	const uint32* Table = GetCrcTable();
	CRC = ~CRC;
	for (; *Data; ++Data)
	{
		const uint16 Unit = uint16(*Data);
		// The low byte goes first whatever the host byte order: 'A' feeds 0x41, then 0x00.
		CRC = CrcByte(Table, CRC, uint8(Unit & 0xFF));
		CRC = CrcByte(Table, CRC, uint8(Unit >> 8));
	}
	return ~CRC;
}

uint32 FCrc::Strihash_DEPRECATED(const TCHAR* Data)
{
	const uint32* Table = GetCrcTable();
	// Unlike StrCrc32, this starts from zero and never inverts, so an empty string hashes to 0.
	uint32 Hash = 0;
	for (; *Data; ++Data)
	{
		const uint16 Unit = uint16(FChar::ToUpper(*Data));
		Hash = CrcByte(Table, Hash, uint8(Unit & 0xFF));
		Hash = CrcByte(Table, Hash, uint8(Unit >> 8));
	}
	return Hash;
}

uint32 FCrc::Strihash_DEPRECATED(const ANSICHAR* Data)
{
	const uint32* Table = GetCrcTable();
	uint32 Hash = 0;
	for (; *Data; ++Data)
	{
		// Same value as the TCHAR form for the same Latin-1 text.
		const uint16 Unit = uint16(uint8(FCharAnsi::ToUpper(*Data)));
		Hash = CrcByte(Table, Hash, uint8(Unit & 0xFF));
		Hash = CrcByte(Table, Hash, uint8(Unit >> 8));
	}
	return Hash;
}
