/*
 * Builds one GL program for each combination of the two flag bits and remembers where each of them
 * keeps the shader constants. Load runs LoadVariant for the indices 0 to 3; the index is at once
 * the flag set, the array slot and the source of the fragment stage's defines. Drawing code then
 * passes the same flags to GetProgramId and GetConstLocation. Loading and destruction both call GL
 * and need its context.
 */
#include "Utilities/ShaderProgram.h"

#include <GL/glew.h>
#include <cassert>
#include <cstdio>

#include "platform/os/Log.h"

std::string ShaderVariantDefines(int variant)
{
    std::string header;
    // The bits are tested independently: 0 gives an empty header, 2 only the palette line and 3
    // both lines.
    if (variant & SHADER_FLAG_ALPHA_TEST)
        header += std::string("#define ") + "_ALPHA_TEST" + "\n";
    if (variant & SHADER_FLAG_PALETTE)
        header += std::string("#define ") + "_PALETTE" + "\n";
    return header;
}

CShaderProgram::CShaderProgram()
{
    // -1 is GL's own answer for an absent uniform, so a lookup before loading reads as "not
    // there".
    for (Variant& v : mVariants)
        for (int& location : v.locations)
            location = -1;
}

CShaderProgram::~CShaderProgram()
{
    for (Variant& v : mVariants) {
        if (v.program != 0)
            glDeleteProgram(v.program);
        v.program = 0;
        v.vertex.reset();
        v.fragment.reset();
    }
}

unsigned int CShaderProgram::GetProgramId(int flags) const
{
    assert(flags < SHADER_PROGRAM_COUNT);
    if (flags < 0 || flags >= SHADER_PROGRAM_COUNT)
        return 0;
    return mVariants[flags].program;
}

int CShaderProgram::GetConstLocation(int flags, int eShaderConst) const
{
    assert(flags < SHADER_PROGRAM_COUNT);
    assert(eShaderConst < SHADER_CONST_COUNT);
    if (flags < 0 || flags >= SHADER_PROGRAM_COUNT || eShaderConst < 0 || eShaderConst >= SHADER_CONST_COUNT)
        return -1;
    return mVariants[flags].locations[eShaderConst];
}

bool CShaderProgram::LoadVariant(int index, const std::string& vertexPath, const std::string& fragmentPath)
{
    Variant& v = mVariants[index];
    if (v.program != 0)
        glDeleteProgram(v.program);
    // Cleared before anything can fail, so each early return below leaves the variant with program
    // 0 and no locations.
    v.program = 0;
    for (int& location : v.locations)
        location = -1;

    const std::string header = ShaderVariantDefines(index);
    v.vertex = std::make_unique<CShader>(SHADER_TYPE_VERTEX);
    v.fragment = std::make_unique<CShader>(SHADER_TYPE_FRAGMENT);
    // The vertex stage never takes the variant defines; the fragment stage is only tried once
    // the vertex stage compiled.
    if (!v.vertex->Load(vertexPath, std::string(), 0))
        return false;
    if (!v.fragment->Load(fragmentPath, header, index))
        return false;

    GLuint program = glCreateProgram();
    glAttachShader(program, v.vertex->GetId());
    glAttachShader(program, v.fragment->GetId());
    // Attribute slots take effect at link time, so they must be bound before glLinkProgram. Fixed
    // numbers let one vertex layout serve all four variants.
    glBindAttribLocation(program, 0, "inPosition");
    glBindAttribLocation(program, 1, "inColor0");
    glBindAttribLocation(program, 2, "inTexCoord0");
    glBindAttribLocation(program, 3, "inTexCoord1");
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        char log[513] = {0};
        glGetProgramInfoLog(program, 512, nullptr, log);
        if (!header.empty())
            Log("Error linking shader:\n%s (%s)\n", log, header.c_str());
        else
            Log("Error linking shader:\n%s\n", log);
        // A program that did not link is of no use to anyone; drop it rather than keep a dead id.
        glDeleteProgram(program);
        return false;
    }

    v.program = program;
    // glUniform1i writes to the program in use, hence the binding here. Samplers "tex0" to "tex3"
    // read texture units 0 to 3; one that the variant does not use has location -1 and is skipped.
    glUseProgram(program);
    for (int unit = 0; unit < 4; ++unit) {
        const char name[5] = {'t', 'e', 'x', static_cast<char>('0' + unit), 0};
        GLint location = glGetUniformLocation(program, name);
        if (location >= 0)
            glUniform1i(location, unit);
    }
    for (int c = 0; c < SHADER_CONST_COUNT; ++c)
        v.locations[c] = glGetUniformLocation(program, GetShaderConstName(c));
    // Leaves no program bound, so a caller that had one in use must bind it again.
    glUseProgram(0);
    return true;
}

bool CShaderProgram::Load(const std::string& vertexPath, const std::string& fragmentPath)
{
    bool result = true;
    // Goes on after a failure so that the log shows the errors of each variant.
    for (int v = 0; v < SHADER_PROGRAM_COUNT; ++v)
        if (!LoadVariant(v, vertexPath, fragmentPath))
            result = false;
    Log(result ? "Shader program created.\n" : "Error creating shader program.\n");
    return result;
}
