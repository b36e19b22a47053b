// Shared by every vertex stage: every vertex goes through the one view-projection transform.
uniform mat4 viewProjMatrix;
attribute vec2 inPosition;

vec4 TransformPosition()
{
    return viewProjMatrix * vec4(inPosition, 0.0, 1.0);
}
