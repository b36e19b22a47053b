#pragma once
// One of the drawing layer's GLSL programs, linked in four variants (alpha test and palette flag
// bits) so that a flag change only binds another program and never compiles.
#include <memory>
#include <string>

#include "Utilities/Shader.h"

enum { SHADER_FLAG_ALPHA_TEST = 1, SHADER_FLAG_PALETTE = 2, SHADER_PROGRAM_COUNT = 4 };

// The "#define" header of a variant: "_ALPHA_TEST" for bit 0, then "_PALETTE" for bit 1.
std::string ShaderVariantDefines(int variant);

class CShaderProgram {
public:
    CShaderProgram();
    CShaderProgram(const CShaderProgram&) = delete;
    CShaderProgram& operator=(const CShaderProgram&) = delete;
    virtual ~CShaderProgram();

    // Builds and links all four variants; false when any of them failed (all are attempted).
    bool Load(const std::string& vertexPath, const std::string& fragmentPath);

    unsigned int GetProgramId(int flags) const;
    // The uniform location of a constant in a variant, -1 when the variant lacks it.
    int GetConstLocation(int flags, int eShaderConst) const;

private:
    struct Variant {
        std::unique_ptr<CShader> vertex;
        std::unique_ptr<CShader> fragment;
        int locations[SHADER_CONST_COUNT];
        unsigned int program = 0;
    };
    bool LoadVariant(int v, const std::string& vertexPath, const std::string& fragmentPath);

    Variant mVariants[SHADER_PROGRAM_COUNT];
};
