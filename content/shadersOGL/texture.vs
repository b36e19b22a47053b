// A texture tinted by the material colour.
attribute vec2 inTexCoord0;
uniform vec4 materialColor;
varying vec2 vTexCoord;
varying vec4 vColor;

void main()
{
    vTexCoord = inTexCoord0;
    vColor = materialColor;
    gl_Position = TransformPosition();
}
