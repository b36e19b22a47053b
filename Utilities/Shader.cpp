/*
 * Turns two text files and a header of defines into one compiled GL shader object, and holds the
 * table of uniform names for the shader constants. Load glues the stage's shared file and its own
 * file behind the defines and hands GL the result as a single string. The shader id belongs to the
 * CShader object, which deletes it on the next Load or on destruction, so both need the GL context
 * to be current.
 */
#include "Utilities/Shader.h"

#include <GL/glew.h>
#include <cassert>
#include <cstdio>
#include <memory>
#include <vector>

#include "Utilities/FileHelper.h"
#include "platform/os/Log.h"

namespace {
// Indexed by the SHADER_CONST_ values, so the order must follow that enum: index 3 gives
// "paletteRParams".
const char* const kConstNames[SHADER_CONST_COUNT] = {"viewProjMatrix", "materialColor",  "alphaTestParams",
                                                     "paletteRParams", "paletteGParams", "paletteBParams"};

// Reads an open file whole; false when nothing could be read.
bool ReadWhole(int handle, std::string& out)
{
    uint32_t size = GetFileSize(handle);
    // An empty file is a successful read of empty text, not a failure.
    if (size == 0) {
        out.clear();
        return true;
    }
    std::unique_ptr<char[]> bytes = ReadBytes(handle, size, true);
    if (!bytes)
        return false;
    out.assign(bytes.get(), size);
    return true;
}
}  // namespace

const char* GetShaderConstName(int eShaderConst)
{
    assert(eShaderConst < SHADER_CONST_COUNT);
    if (eShaderConst < 0 || eShaderConst >= SHADER_CONST_COUNT)
        return "";
    return kConstNames[eShaderConst];
}

std::string ComposeShaderSource(const std::string& defines, const std::string& sharedText, const std::string& fileText)
{
    return defines + "\n" + sharedText + "\n" + fileText;
}

int CShader::GetShaderConstType(int eShaderConst)
{
    assert(eShaderConst < SHADER_CONST_COUNT);
    if (eShaderConst < 0 || eShaderConst >= SHADER_CONST_COUNT)
        return -1;
    if (eShaderConst == SHADER_CONST_VIEWPROJ)
        return SHADER_CONST_TYPE_MATRIX;
    if (eShaderConst == SHADER_CONST_MATERIAL_COLOR)
        return SHADER_CONST_TYPE_COLOR;
    return SHADER_CONST_TYPE_VEC4;
}

CShader::~CShader() { Delete(); }

void CShader::Delete()
{
    if (mId != 0)
        glDeleteShader(mId);
    mId = 0;
}

bool CShader::Load(const std::string& path, const std::string& defines, int variant)
{
    Delete();
    const std::string sharedPath = mType == SHADER_TYPE_VERTEX ? "shadersOGL/common_vs.vs" : "shadersOGL/common_ps.ps";
    int sharedFile = OpenFile(sharedPath);
    // The own file is tried only when the shared one opened; -1 keeps the closing code below from
    // touching a file that was never opened.
    int ownFile = sharedFile >= 0 ? OpenFile(path) : -1;

    bool ok = false;
    std::string sharedText, ownText;
    if (sharedFile >= 0 && ownFile >= 0 && ReadWhole(sharedFile, sharedText) && ReadWhole(ownFile, ownText)) {
        const std::string source = ComposeShaderSource(defines, sharedText, ownText);
        mId = glCreateShader(mType == SHADER_TYPE_VERTEX ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
        const GLchar* text = source.c_str();
        const GLint length = static_cast<GLint>(source.size());
        glShaderSource(mId, 1, &text, &length);
        glCompileShader(mId);
        GLint compiled = GL_FALSE;
        glGetShaderiv(mId, GL_COMPILE_STATUS, &compiled);
        // After a failed compile mId still holds the shader object, so callers must go by the
        // return value and not by GetId.
        if (compiled == GL_TRUE) {
            if (variant != 0)
                Log("Loading shader %s (0x%X)\n", path.c_str(), static_cast<unsigned>(variant));
            else
                Log("Loading shader %s\n", path.c_str());
            ok = true;
        } else {
            GLint logLength = 0;
            glGetShaderiv(mId, GL_INFO_LOG_LENGTH, &logLength);
            if (logLength > 0) {
                // One character more than GL's length, all zeros, so the text is terminated
                // whatever GL writes.
                std::vector<GLchar> log(static_cast<size_t>(logLength) + 1, 0);
                glGetShaderInfoLog(mId, logLength, nullptr, log.data());
                Log("Error compiling shader:\n%s\n", log.data());
            }
        }
    }
    if (!ok) {
        if (!defines.empty())
            Log("Error loading shader %s (%s)\n", path.c_str(), defines.c_str());
        else
            Log("Error loading shader %s\n", path.c_str());
    }
    if (ownFile >= 0)
        CloseFile(ownFile);
    if (sharedFile >= 0)
        CloseFile(sharedFile);
    return ok;
}
