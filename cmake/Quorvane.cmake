# Build helpers shared by every engine module, the game module, tests and benchmarks.

option(QUORVANE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(QUORVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

function(quorvane_warnings Target)
  target_compile_options(${Target} PRIVATE -Wall -Wextra)
  # Objects are constructed in zeroed memory and members a constructor leaves alone must stay zero.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${Target} PRIVATE -fno-lifetime-dse)
  endif()
endfunction()

# Every engine module and the game module is an object library: static registration objects in their
# sources must reach the executable even when nothing refers to them, as they would in a monolithic
# engine build. Executables link all of them through quorvane_link_modules.

# quorvane_add_module(Name [CXX_STANDARD N] [API Macro] SOURCES ... [REFLECTED_HEADERS ...]
#                     [INCLUDE_DIRS ...] [DEPENDS ...])
function(quorvane_add_module Name)
  cmake_parse_arguments(ARG "" "CXX_STANDARD;API" "SOURCES;REFLECTED_HEADERS;INCLUDE_DIRS;DEPENDS" ${ARGN})
  if(NOT ARG_CXX_STANDARD)
    set(ARG_CXX_STANDARD 20)
  endif()
  set(Generated "")
  set(GeneratedIncludeDir "${CMAKE_BINARY_DIR}/Intermediate/${Name}/Inc")
  if(ARG_REFLECTED_HEADERS)
    quorvane_generate_reflection(${Name} "${ARG_API}" Generated "${ARG_DEPENDS}" ${ARG_REFLECTED_HEADERS})
  endif()
  add_library(${Name} OBJECT ${ARG_SOURCES} ${Generated})
  set_target_properties(${Name} PROPERTIES CXX_STANDARD ${ARG_CXX_STANDARD} CXX_STANDARD_REQUIRED ON)
  quorvane_warnings(${Name})
  foreach(Dir ${ARG_INCLUDE_DIRS})
    target_include_directories(${Name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/${Dir})
  endforeach()
  if(ARG_REFLECTED_HEADERS)
    target_include_directories(${Name} PUBLIC ${GeneratedIncludeDir})
  endif()
  if(ARG_API)
    target_compile_definitions(${Name} PUBLIC ${ARG_API}=)
  endif()
  if(ARG_DEPENDS)
    target_link_libraries(${Name} PUBLIC ${ARG_DEPENDS})
  endif()
  set_property(GLOBAL APPEND PROPERTY QuorvaneModules ${Name})
endfunction()

# Runs the header tool over a module's headers. Each header gets X.generated.h and X.gen.cpp in the
# build tree; the module also gets one initialisation file. Generated sources are ordered by header file
# name, which is the order in which their static registrations run.
function(quorvane_generate_reflection Module Api OutSources Depends)
  set(IncDir "${CMAKE_BINARY_DIR}/Intermediate/${Module}/Inc")
  set(SrcDir "${CMAKE_BINARY_DIR}/Intermediate/${Module}/Src")
  set(Keyed "")
  foreach(Header ${ARGN})
    get_filename_component(Base ${Header} NAME_WE)
    list(APPEND Keyed "${Base}.h|${Header}")
  endforeach()
  list(SORT Keyed)
  set(Headers "")
  set(Outputs "")
  set(Sources "")
  foreach(Entry ${Keyed})
    string(REPLACE "|" ";" Pair "${Entry}")
    list(GET Pair 1 Header)
    get_filename_component(Base ${Header} NAME_WE)
    list(APPEND Headers ${Header})
    list(APPEND Outputs "${IncDir}/${Base}.generated.h" "${SrcDir}/${Base}.gen.cpp")
    list(APPEND Sources "${SrcDir}/${Base}.gen.cpp")
  endforeach()
  list(APPEND Outputs "${SrcDir}/${Module}.init.gen.cpp")
  set(Manifest "${CMAKE_BINARY_DIR}/Intermediate/${Module}/${Module}.uhtmanifest")
  list(APPEND Outputs "${Manifest}")
  set_property(GLOBAL PROPERTY QuorvaneManifest_${Module} "${Manifest}")
  set(DepManifests "")
  foreach(Dep ${Depends})
    get_property(DepManifest GLOBAL PROPERTY QuorvaneManifest_${Dep})
    if(DepManifest)
      list(APPEND DepManifests "${DepManifest}")
    endif()
  endforeach()
  string(REPLACE ";" "," DepArgument "${DepManifests}")
  list(APPEND Sources "${SrcDir}/${Module}.init.gen.cpp")
  set(ListFile "${CMAKE_BINARY_DIR}/Intermediate/${Module}/Headers.txt")
  string(REPLACE ";" "\n" ListText "${Headers}")
  file(WRITE "${ListFile}.in" "${ListText}\n")
  configure_file("${ListFile}.in" "${ListFile}" COPYONLY)
  add_custom_command(
    OUTPUT ${Outputs}
    COMMAND QuorvaneHeaderTool --module ${Module} --api "${Api}" --inc "${IncDir}" --src "${SrcDir}" --headers "${ListFile}"
      --manifest "${Manifest}" --deps "${DepArgument}"
    DEPENDS QuorvaneHeaderTool ${Headers} "${ListFile}" ${DepManifests}
    COMMENT "Generating reflection code for ${Module}"
    VERBATIM)
  set(${OutSources} ${Sources} PARENT_SCOPE)
endfunction()

# Links every engine module and the game module into an executable.
function(quorvane_link_modules Target)
  get_property(Modules GLOBAL PROPERTY QuorvaneModules)
  target_link_libraries(${Target} PRIVATE ${Modules})
endfunction()
