#pragma once
// One compiled GLSL stage. The source is glued from a header of "#define" lines, the stage's
// shared file ("shadersOGL/common_vs.vs" or "shadersOGL/common_ps.ps") and the program's own file.
#include <string>

enum { SHADER_TYPE_VERTEX = 0, SHADER_TYPE_FRAGMENT = 1 };

// The six shader constants kept in the drawing layer's cache, in upload order.
enum {
    SHADER_CONST_VIEWPROJ = 0,
    SHADER_CONST_MATERIAL_COLOR = 1,
    SHADER_CONST_ALPHA_TEST = 2,
    SHADER_CONST_PALETTE_R = 3,
    SHADER_CONST_PALETTE_G = 4,
    SHADER_CONST_PALETTE_B = 5,
    SHADER_CONST_COUNT = 6
};
enum { SHADER_CONST_TYPE_MATRIX = 0, SHADER_CONST_TYPE_COLOR = 1, SHADER_CONST_TYPE_VEC4 = 2 };

// The uniform name of a constant ("viewProjMatrix", "materialColor", ...).
const char* GetShaderConstName(int eShaderConst);

// The source handed to GL: header, line feed, shared text, line feed, own text.
std::string ComposeShaderSource(const std::string& defines, const std::string& sharedText, const std::string& fileText);

class CShader {
public:
    explicit CShader(int type) : mType(type) {}
    CShader(const CShader&) = delete;
    CShader& operator=(const CShader&) = delete;
    virtual ~CShader();

    // Compiles the stage from path (relative to the installation folder) with the header of
    // "#define" lines; variant is only used in the log. Failures are logged with GL's log.
    bool Load(const std::string& path, const std::string& defines, int variant);

    int GetType() const { return mType; }
    unsigned int GetId() const { return mId; }

    static int GetShaderConstType(int eShaderConst);

private:
    void Delete();

    int mType;
    unsigned int mId = 0;
};
