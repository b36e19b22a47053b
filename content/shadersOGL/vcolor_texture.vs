// A texture tinted per vertex. It must not read the material colour: image blits leave it
// holding whatever text colour was set last.
attribute vec2 inTexCoord0;
attribute vec4 inColor0;
varying vec2 vTexCoord;
varying vec4 vColor;

void main()
{
    vTexCoord = inTexCoord0;
    vColor = inColor0;
    gl_Position = TransformPosition();
}
