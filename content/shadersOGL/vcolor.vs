// Colour per vertex; callers leave the material colour white.
attribute vec4 inColor0;
uniform vec4 materialColor;
varying vec4 vColor;

void main()
{
    vColor = inColor0 * materialColor;
    gl_Position = TransformPosition();
}
